#!/usr/bin/env python3
"""Peers on 127.0.0.1 for the network programs: an HTTP server, the same over HTTPS with a
self-signed certificate made for this run (which a client must refuse), a WebSocket echo server,
a TCP echo server and a UDP echo server, each on a free port. Prints NAME=PORT lines and a blank
line, then serves until its standard input closes (the test ends it)."""
import base64
import hashlib
import http.server
import socket
import os
import socketserver
import ssl
import struct
import subprocess
import sys
import tempfile
import threading

FILE_BYTES = bytes((i * 7 + i // 256) % 256 for i in range(200000))


class HttpHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="text/plain; charset=utf-8", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    # What the server received: the method, path, chosen headers and the body.
    def echo(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        lines = [self.command + " " + self.path]
        for name in ("X-Test", "Cookie", "Content-Type"):
            if self.headers.get(name) is not None:
                # Header bytes arrive as Latin-1 text; the client sends UTF-8.
                lines.append(name + ": " + self.headers[name].encode("latin-1").decode("utf-8", "replace"))
        lines.append("body: " + body)
        self.reply(200, "\n".join(lines).encode("utf-8"), headers=[("X-Reply", "echo")])

    def do_GET(self):
        if self.path == "/file":
            self.reply(200, FILE_BYTES, "application/octet-stream")
        elif self.path == "/cookie":
            self.reply(200, "饼干".encode("utf-8"), headers=[("Set-Cookie", "session=abc; Path=/"), ("Set-Cookie", "lang=zh")])
        elif self.path == "/gbk":
            self.reply(200, "中文编码".encode("gbk"), "text/plain; charset=gbk")
        elif self.path == "/redirect":
            self.reply(302, b"", headers=[("Location", "/echo")])
        elif self.path == "/missing":
            self.reply(404, "没有".encode("utf-8"))
        else:
            self.echo()

    do_POST = echo
    do_PUT = echo
    do_DELETE = echo


class ThreadingHttpServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def read_exact(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise ConnectionError
        data += chunk
    return data


class WebSocketHandler(socketserver.BaseRequestHandler):
    """Echoes text and binary messages; answers pings; closes on a close frame."""

    def send_frame(self, opcode, payload):
        head = bytes([0x80 | opcode])
        if len(payload) < 126:
            head += bytes([len(payload)])
        elif len(payload) < 65536:
            head += bytes([126]) + struct.pack("!H", len(payload))
        else:
            head += bytes([127]) + struct.pack("!Q", len(payload))
        self.request.sendall(head + payload)

    def handle(self):
        request = b""
        while b"\r\n\r\n" not in request:
            chunk = self.request.recv(1024)
            if not chunk:
                return
            request += chunk
        key = ""
        for line in request.decode("latin-1").split("\r\n"):
            if line.lower().startswith("sec-websocket-key:"):
                key = line.split(":", 1)[1].strip()
        accept = base64.b64encode(hashlib.sha1((key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode()).digest()).decode()
        self.request.sendall(("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Accept: " + accept + "\r\n\r\n").encode())
        try:
            while True:
                first, second = read_exact(self.request, 2)
                opcode = first & 0x0F
                length = second & 0x7F
                if length == 126:
                    length = struct.unpack("!H", read_exact(self.request, 2))[0]
                elif length == 127:
                    length = struct.unpack("!Q", read_exact(self.request, 8))[0]
                if not second & 0x80:
                    return  # a client must mask its frames
                mask = read_exact(self.request, 4)
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(read_exact(self.request, length)))
                if opcode == 8:
                    self.send_frame(8, payload[:2])
                    return
                if opcode == 9:
                    self.send_frame(10, payload)
                    self.send_frame(1, b"pong sent")
                elif opcode in (1, 2):
                    self.send_frame(opcode, payload)
        except (ConnectionError, OSError):
            return


class TcpEchoHandler(socketserver.BaseRequestHandler):
    def handle(self):
        while True:
            data = self.request.recv(4096)
            if not data:
                return
            self.request.sendall(data)


class UdpEchoHandler(socketserver.BaseRequestHandler):
    def handle(self):
        data, sock = self.request
        sock.sendto(data, self.client_address)


class ThreadingTcpServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True


def https_server(folder):
    certificate = os.path.join(folder, "certificate.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                    "-days", "1", "-subj", "/CN=127.0.0.1"], check=True, capture_output=True)
    server = ThreadingHttpServer(("127.0.0.1", 0), HttpHandler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    return server


def main():
    folder = tempfile.TemporaryDirectory()
    servers = {
        "NQ_HTTP_PORT": ThreadingHttpServer(("127.0.0.1", 0), HttpHandler),
        "NQ_HTTPS_PORT": https_server(folder.name),
        "NQ_WS_PORT": ThreadingTcpServer(("127.0.0.1", 0), WebSocketHandler),
        "NQ_TCP_PORT": ThreadingTcpServer(("127.0.0.1", 0), TcpEchoHandler),
        "NQ_UDP_PORT": socketserver.UDPServer(("127.0.0.1", 0), UdpEchoHandler),
    }
    for name, server in servers.items():
        threading.Thread(target=server.serve_forever, daemon=True).start()
        print(name + "=" + str(server.server_address[1]))
    print(flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
