文本 页面 = HTTP请求_文本("http://example.invalid/")
