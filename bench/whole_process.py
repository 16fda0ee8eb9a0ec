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
    return measured(c, folder, *command)[0]


def measured(c, folder, *command):
    """Seconds and peak resident kilobytes of one whole process (the Wine
    process with everything it maps, the emulator's own share included)."""
    start = time.perf_counter()
    process = subprocess.Popen(["wine", *command], cwd=os.path.join(c, folder),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    took = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("%s ended with %d" % (" ".join(command), process.returncode))
    return took, usage.ru_maxrss


def fresh(c, folder):
    shutil.rmtree(os.path.join(c, folder), ignore_errors=True)
    # The pending write-back of the last round's copy would otherwise land on the next.
    os.sync()


def alternate(ours, floor, count):
    """The seconds of `count` runs of each, the first going first every other round."""
    return alternate_all([ours, floor], count)


def alternate_all(runs, count):
    """The results of `count` rounds of every run in `runs`, their order
    turning by one each round (after one warming run of the last), so that
    each shares the machine's load with the others."""
    runs[-1]()  # warms the page cache and the prefix for all
    results = [[] for _ in runs]
    for i in range(count):
        for k in range(len(runs)):
            j = (k + i) % len(runs)
            results[j].append(runs[j]())
    return results
