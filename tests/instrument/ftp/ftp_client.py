"""An independent FTP client (Python's ftplib and raw sockets) for the file-server tests.

usage: ftp_client.py PORT SCENARIO WORKDIR [SERVED]
Prints one JSON object with what the server answered; the C++ test checks it.
"""
import ftplib
import io
import json
import os
import socket
import struct
import sys
import time

HOST = "127.0.0.1"
LOGIN = "guestuser"


def client(port, source="127.0.0.1"):
    ftp = ftplib.FTP()
    ftp.connect(HOST, port, timeout=10, source_address=(source, 0))
    ftp.set_pasv(False)
    return ftp


def code(fn):
    try:
        return fn()
    except ftplib.all_errors as e:
        return str(e)


def session(port, work):
    out = {}
    ftp = client(port)
    out["banner"] = ftp.getwelcome()
    out["badUser"] = code(lambda: ftp.sendcmd("USER intruder"))
    out["nlstBeforeLogin"] = code(lambda: ftp.nlst())
    out["user"] = ftp.sendcmd("USER " + LOGIN)
    out["pass"] = ftp.sendcmd("PASS " + LOGIN)
    out["type"] = ftp.sendcmd("TYPE I")
    out["cwd"] = ftp.sendcmd("CWD /")
    out["noop"] = ftp.sendcmd("NOOP")
    out["nlst"] = ftp.nlst()
    lines = []
    out["listAll"] = code(lambda: ftp.retrlines("LIST", lines.append))
    out["listAllLines"] = lines
    one = []
    out["listOne"] = code(lambda: ftp.retrlines("LIST small.trc", one.append))
    out["listOneLines"] = one
    chunks = []
    out["retr"] = ftp.retrbinary("RETR big.bin", chunks.append)
    with open(os.path.join(work, "retrieved.bin"), "wb") as f:
        f.write(b"".join(chunks))
    with open(os.path.join(work, "upload.bin"), "rb") as f:
        out["stor"] = ftp.storbinary("STOR stored.bin", f)
    out["climb"] = code(lambda: ftp.storbinary("STOR ../x", open(os.path.join(work, "upload.bin"), "rb")))
    out["absolute"] = code(lambda: ftp.retrbinary("RETR /etc/passwd", chunks.append))
    out["symlink"] = code(lambda: ftp.retrbinary("RETR link.txt", chunks.append))
    out["missing"] = code(lambda: ftp.retrbinary("RETR nothing.trc", chunks.append))
    out["portElsewhere"] = code(lambda: ftp.sendcmd("PORT 127,0,0,2,200,10"))
    out["portOutOfRange"] = code(lambda: ftp.sendcmd("PORT 127,0,0,1,300,10"))
    out["longCommand"] = code(lambda: ftp.sendcmd("X" * 2000))
    out["afterLong"] = ftp.sendcmd("NOOP")
    out["quit"] = ftp.quit()
    return out


def other_address(port, work):
    out = {}
    try:
        ftp = client(port, source="127.0.0.2")
        out["banner"] = ftp.getwelcome()
    except (EOFError,) + ftplib.all_errors as e:
        out["refused"] = type(e).__name__
    return out


def stalled_store(port, work):
    """STOR whose data connection sends a little, then nothing, and stays open."""
    out = {}
    ftp = client(port)
    ftp.login(LOGIN, LOGIN)
    listener = socket.socket()
    listener.bind((HOST, 0))
    listener.listen(1)
    p = listener.getsockname()[1]
    out["port"] = ftp.sendcmd("PORT 127,0,0,1,%d,%d" % (p // 256, p % 256))
    ftp.putcmd("STOR stalled.bin")
    out["start"] = ftp.getresp()
    data, _ = listener.accept()
    data.sendall(b"x" * 1000)
    try:
        out["end"] = ftp.getresp()
    except ftplib.all_errors as e:
        out["end"] = str(e)
    data.close()
    listener.close()
    out["quit"] = ftp.quit()
    return out


def data_port(ftp, backlog=1):
    listener = socket.socket()
    listener.bind((HOST, 0))
    listener.listen(backlog)
    p = listener.getsockname()[1]
    ftp.sendcmd("PORT 127,0,0,1,%d,%d" % (p // 256, p % 256))
    return listener


def reset_store(port, work):
    """STOR of 2 MB whose data connection is reset (RST) after the first 1 MB."""
    out = {}
    ftp = client(port)
    ftp.login(LOGIN, LOGIN)
    listener = data_port(ftp)
    ftp.putcmd("STOR keep.bin")
    out["start"] = ftp.getresp()
    data, _ = listener.accept()
    data.sendall(bytes(range(256)) * 4096)
    time.sleep(0.2)
    data.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    data.close()
    out["end"] = code(ftp.getresp)
    listener.close()
    out["quit"] = ftp.quit()
    return out


def swap_retr(port, work, served):
    """RETR of a plain file that is swapped for a link to a file outside the folder after the
    command was answered and before the data connection is taken. The listener's one place is
    held by a connection of our own, so the server's connection waits (its SYN is retried)."""
    out = {}
    ftp = client(port)
    ftp.login(LOGIN, LOGIN)
    listener = data_port(ftp, backlog=0)
    blocker = socket.create_connection(listener.getsockname())
    ftp.putcmd("RETR plain.bin")
    out["start"] = code(ftp.getresp)
    target = os.path.join(served, "plain.bin")
    os.remove(target)
    os.symlink(os.path.join(work, "secret.txt"), target)
    first, _ = listener.accept()
    first.close()
    blocker.close()
    if out["start"].startswith("150"):
        data, _ = listener.accept()
        received = b""
        while True:
            chunk = data.recv(65536)
            if not chunk:
                break
            received += chunk
        data.close()
        out["data"] = received.decode("latin-1")
        out["end"] = code(ftp.getresp)
    listener.close()
    out["quit"] = ftp.quit()
    return out


def byte_names(port, work):
    """Names with bytes above 127 (not UTF-8) stored, retrieved and listed as the same bytes."""
    out = {}
    ftp = client(port)
    ftp.encoding = "latin-1"
    ftp.login(LOGIN, LOGIN)
    out["storE9"] = code(lambda: ftp.storbinary("STOR caf\xe9.bin", io.BytesIO(b"first")))
    out["storE8"] = code(lambda: ftp.storbinary("STOR caf\xe8.bin", io.BytesIO(b"second")))
    chunks = []
    out["retr"] = code(lambda: ftp.retrbinary("RETR caf\xe9.bin", chunks.append))
    out["retrData"] = b"".join(chunks).decode("latin-1")
    out["nlst"] = ftp.nlst()
    lines = []
    out["list"] = code(lambda: ftp.retrlines("LIST caf\xe8.bin", lines.append))
    out["listLines"] = lines
    out["quit"] = ftp.quit()
    return out


def reply_backlog(port, work):
    """Commands sent without ever reading a reply: the server must stop taking them, then close
    the connection, instead of keeping every reply."""
    out = {}
    s = socket.create_connection((HOST, port), timeout=10)
    banner = b""
    while not banner.endswith(b"\n"):
        banner += s.recv(1)
    out["banner"] = banner.decode("latin-1").strip()
    chunk = b"NOOP\r\n" * 10000
    limit = 48 * 1024 * 1024
    sent = 0
    s.settimeout(5)
    try:
        while sent < limit:
            sent += s.send(chunk)
    except socket.timeout:
        pass
    except OSError as e:
        out["sendError"] = type(e).__name__
    out["sent"] = sent
    out["stalled"] = sent < limit
    deadline = time.monotonic() + 30
    out["closed"] = False
    while time.monotonic() < deadline and not out["closed"]:
        try:
            s.send(b"NOOP\r\n", socket.MSG_DONTWAIT)
        except BlockingIOError:
            pass
        except OSError:
            out["closed"] = True
            break
        time.sleep(0.2)
    s.close()
    return out


def long_line_during_store(port, work):
    """While a STOR runs, a 64 MB command line without a line end arrives, then a NOOP; the store
    then ends in order. The long line is answered 500 after the 226, then the NOOP."""
    out = {}
    ftp = client(port)
    ftp.sock.settimeout(60)
    ftp.login(LOGIN, LOGIN)
    listener = data_port(ftp)
    ftp.putcmd("STOR slow.bin")
    out["start"] = ftp.getresp()
    data, _ = listener.accept()
    data.sendall(b"d" * 1000)
    ftp.sock.sendall(b"X" * (64 * 1024 * 1024))
    ftp.sock.sendall(b"\r\nNOOP\r\n")
    data.sendall(b"e" * 1000)
    data.close()
    out["end"] = code(ftp.getresp)
    out["long"] = code(ftp.getresp)
    out["noop"] = code(ftp.getresp)
    listener.close()
    out["quit"] = ftp.quit()
    return out


if __name__ == "__main__":
    port, scenario, work = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    scenarios = {
        "session": session,
        "otherAddress": other_address,
        "stalledStore": stalled_store,
        "resetStore": reset_store,
        "byteNames": byte_names,
        "replyBacklog": reply_backlog,
        "longLineDuringStore": long_line_during_store,
    }
    if scenario == "swapRetr":
        result = swap_retr(port, work, sys.argv[4])
    else:
        result = scenarios[scenario](port, work)
    print(json.dumps(result))
