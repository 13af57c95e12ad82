"""An independent FTP client (Python's ftplib and raw sockets) for the file-server tests.

usage: ftp_client.py PORT SCENARIO WORKDIR
Prints one JSON object with what the server answered; the C++ test checks it.
"""
import ftplib
import json
import os
import socket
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


if __name__ == "__main__":
    port, scenario, work = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    result = {"session": session, "otherAddress": other_address, "stalledStore": stalled_store}[scenario](port, work)
    print(json.dumps(result))
