"""What the whole-process benchmarks share: the copy benchmark's package,
one program under Wine timed as a whole process, and rounds that alternate
who goes first, so that both sides of a round share the machine's load."""
import os
import random
import shutil
import subprocess
import sys
import time


def write_copy_package(root):
    """2,000 small files and 4 x 32 MiB of noise, the same bytes every time."""
    random.seed(1)
    for k in range(2000):
        with open(os.path.join(root, "f%04d.dat" % k), "wb") as f:
            f.write(os.urandom(random.randint(1, 16) * 1024))
    for k in range(4):
        with open(os.path.join(root, "big%d.bin" % k), "wb") as f:
            f.write(os.urandom(32 * 1024 * 1024))


def whole(c, folder, *command):
    """Seconds of one whole process, started from `folder` of drive_c `c`."""
    start = time.perf_counter()
    code = subprocess.run(["wine", *command], cwd=os.path.join(c, folder),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    took = time.perf_counter() - start
    if code != 0:
        sys.exit("%s ended with %d" % (" ".join(command), code))
    return took


def fresh(c, folder):
    shutil.rmtree(os.path.join(c, folder), ignore_errors=True)
    # The pending write-back of the last round's copy would otherwise land on the next.
    os.sync()


def alternate(ours, floor, count):
    """The seconds of `count` runs of each, the first going first every other round."""
    floor()  # warms the page cache and the prefix for both
    a, b = [], []
    for i in range(count):
        first, second = ((ours, a), (floor, b)) if i % 2 == 0 else ((floor, b), (ours, a))
        first[1].append(first[0]())
        second[1].append(second[0]())
    return a, b
