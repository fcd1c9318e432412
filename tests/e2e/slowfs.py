#!/usr/bin/python3
"""A folder on slow storage: a read-only view of SOURCE at MOUNTPOINT whose
every request waits DELAY seconds, as on a share over a slow link. While the
file CONTROL/hold-list exists, listing the folder waits; while CONTROL/hold-read
exists, opening a file waits; while CONTROL/hold-stat exists, looking up a
name waits (a server that stops answering, then comes back); while
CONTROL/hold-folder exists, listing the folder it names ("/Baum/haengt")
waits, and no other (CONTROL/folder-held tells that one waited).
With --no-types the listing gives no entry types, so that each listed name
costs a request of its own, as some FUSE file systems do.

    slowfs.py SOURCE MOUNTPOINT CONTROL DELAY [--no-types]

Runs in the foreground until unmounted (fusermount3 -u MOUNTPOINT)."""
import errno
import os
import sys
import time

import fusepy


class SlowFolder(fusepy.Operations):
    def __init__(self, source, control, delay, types):
        self.source = source
        self.control = control
        self.delay = delay
        self.types = types

    def _wait(self, hold=None):
        time.sleep(self.delay)
        while hold and os.path.exists(os.path.join(self.control, hold)):
            time.sleep(0.01)

    def _path(self, path):
        return os.path.join(self.source, path.lstrip("/"))

    def getattr(self, path, fh=None):
        self._wait("hold-stat" if path != "/" else None)
        try:
            st = os.lstat(self._path(path))
        except OSError as error:
            raise fusepy.FuseOSError(error.errno)
        return {key: getattr(st, key) for key in (
            "st_mode", "st_size", "st_nlink", "st_uid", "st_gid",
            "st_atime", "st_mtime", "st_ctime")}

    def _wait_folder(self, path):
        held = os.path.join(self.control, "hold-folder")
        while True:
            try:
                with open(held, encoding="utf-8") as f:
                    if f.read().strip() != path:
                        return
            except FileNotFoundError:
                return
            open(os.path.join(self.control, "folder-held"), "w").close()
            time.sleep(0.01)

    def opendir(self, path):
        self._wait("hold-list")
        self._wait_folder(path)
        return 0

    def readdir(self, path, fh):
        self._wait("hold-list")
        self._wait_folder(path)
        names = [".", ".."] + os.listdir(self._path(path))
        if not self.types:
            return names
        return [(name, {"st_mode": os.lstat(self._path(os.path.join(path, name))).st_mode}
                 if name not in (".", "..") else None, 0) for name in names]

    def open(self, path, flags):
        self._wait("hold-read")
        if flags & (os.O_WRONLY | os.O_RDWR):
            raise fusepy.FuseOSError(errno.EROFS)
        return os.open(self._path(path), os.O_RDONLY)

    def read(self, path, size, offset, fh):
        self._wait()
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)
        return 0


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    source, mountpoint, control, delay = sys.argv[1:5]
    types = "--no-types" not in sys.argv[5:]
    # Nothing kept by the kernel: every look is a request, as on a share
    # that another machine changes.
    fusepy.FUSE(SlowFolder(source, control, float(delay), types), mountpoint,
                foreground=True, nothreads=False, ro=True, attr_timeout=0, entry_timeout=0)


if __name__ == "__main__":
    main()
