// 调用 NQ_Zzz_Run 的包装
