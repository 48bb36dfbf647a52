intptr_t _u4e3b_u51fd_u6570() {
    intptr_t _u5bbd = 7; // NQ_LINE:7
    NQ_Print(NQ_ToOutputStr(_u6846(3, 3))); // NQ_LINE:8
    NQ_Print(NQ_ToOutputStr(_u6846(3, 4))); // NQ_LINE:9
