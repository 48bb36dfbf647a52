    // The WebSocket server of the classes runtime against a real client and against peers that
    // break the protocol, which no Narvo program can be; and the URL and Base64 helpers of the
    // network runtime, whose command names the generator gives to built-in functions.
    // Every statement prints one thing: the order in which arguments are evaluated is not fixed.
    const std::wstring host = L"127.0.0.1";
    NQ_TcpClass probe;
    probe.listen(0);
    const intptr_t port = probe.getLocalPort();
    probe.close();
    NQ_WebSocketClass server;
    NQ_Print(server.listen(port));
    server.setTimeout(500);

    struct Client {
        static DWORD WINAPI run(LPVOID parameter) {
            NQ_WebSocketClass socket;
            socket.connect(L"ws://127.0.0.1:" + std::to_wstring((intptr_t)parameter) + L"/聊天");
            socket.send(L"来自客户端");
            socket.send(socket.receive(5000) + L"！");
            NQ_ByteArray large(70000);
            for (size_t i = 0; i < large.size(); ++i)
                large[i] = (unsigned char)(i % 251);
            socket.sendBytes(large);
            socket.close();
            return 0;
        }
    };
    HANDLE client = CreateThread(NULL, 0, Client::run, (LPVOID)port, 0, NULL);
    NQ_WebSocketClass peer = server.acceptWebSocket();
    NQ_Print(peer.isConnected());
    NQ_Print(peer.receive(5000));
    NQ_Print(peer.send(L"回答"));
    NQ_Print(peer.receive(5000));
    const NQ_ByteArray received = peer.receiveBytes(5000);
    NQ_Print((long long)received.size());
    NQ_Print((int)received[69999]);
    NQ_Print(peer.receive(2000) == L"");
    NQ_Print(peer.getError());
    NQ_Print(peer.isConnected());
    WaitForSingleObject(client, 10000);
    CloseHandle(client);

    // Peers that send garbage, close early or stop half-way: the server gives an error result
    // within its time limit.
    auto bytes = [](std::initializer_list<unsigned char> values) { return NQ_ByteArray(std::vector<unsigned char>(values)); };
    NQ_TcpClass garbage;
    garbage.connect(host, port);
    garbage.send(L"不是握手\r\n\r\n");
    NQ_WebSocketClass refused = server.acceptWebSocket();
    NQ_Print(refused.isConnected());
    NQ_Print(refused.getError());
    NQ_Print(garbage.receive().substr(0, 24));

    NQ_TcpClass early;
    early.connect(host, port);
    early.close();
    NQ_Print(server.acceptWebSocket().getError());

    NQ_TcpClass unfinished;
    unfinished.connect(host, port);
    unfinished.send(L"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    NQ_Print(server.acceptWebSocket().getError());

    // The handshake of RFC 6455's example, then frames that break the protocol.
    const std::wstring handshake = L"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                   L"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    const std::vector<NQ_ByteArray> brokenFrames = {
        bytes({0x81, 0x85, 0x01, 0x02}),                                     // a masked frame that stops in its mask
        bytes({0x81, 0x02, 'h', 'i'}),                                       // a client frame without a mask
        bytes({0x82, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), // a length of 2^63
        bytes({0x8B, 0x80, 0, 0, 0, 0}),                                     // an unknown opcode
    };
    for (const NQ_ByteArray& frame : brokenFrames) {
        NQ_TcpClass raw;
        raw.connect(host, port);
        raw.send(handshake);
        NQ_WebSocketClass accepted = server.acceptWebSocket();
        const std::wstring answer = raw.receive();
        NQ_Print(answer.find(L"Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=") != std::wstring::npos);
        raw.sendBytes(frame);
        NQ_Print(accepted.receive(500) == L"");
        NQ_Print(accepted.getError());
        NQ_Print(accepted.isConnected());
    }

    NQ_Print(NQ_URL_Encode(L"a b&中/~"));
    NQ_Print(NQ_URL_Decode(L"a%20b%26%E4%B8%AD+c"));
    NQ_Print(NQ_URL_Decode(L"100%"));
    NQ_Print(NQ_Base64_Encode(L"中文abc"));
    NQ_Print(NQ_Base64_Decode(L"5Lit5paHYWJj"));
    NQ_Print(NQ_Base64_Decode(L"不是Base64") == L"");
    return 0;
