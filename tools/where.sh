#!/usr/bin/env bash
# Names the test program's addresses in a watchdog's or crash report's stack:
#   tools/where.sh build/win32/bin/threads_tests.exe < report.txt
# Lines "    ADDRESS prog.exe+0xOFFSET" of that program get their function.
set -euo pipefail
exe="$1"
nm=x86_64-w64-mingw32-nm
file "$exe" | grep -q 'Intel 80386' && nm=i686-w64-mingw32-nm
base=$("${nm%nm}objdump" -p "$exe" | awk '/^ImageBase/ {print $2}')
exec python3 -c '
import bisect, subprocess, sys, re
exe, nm, base = sys.argv[1], sys.argv[2], int(sys.argv[3], 16)
syms = []
for line in subprocess.run([nm, "-C", exe], capture_output=True, text=True).stdout.splitlines():
    p = line.split(None, 2)
    if len(p) == 3 and p[1] in "tT":
        try: syms.append((int(p[0], 16), p[2]))
        except ValueError: pass
syms.sort(); keys = [a for a, _ in syms]
name = exe.replace("\\\\", "/").split("/")[-1].lower()
for line in sys.stdin:
    m = re.search(r"(\S+)\+0x([0-9a-f]+)$", line.strip())
    if m and m.group(1).lower() == name and keys:
        a = base + int(m.group(2), 16); i = bisect.bisect_right(keys, a) - 1
        line = line.rstrip("\n") + "  " + (syms[i][1][:140] if i >= 0 else "?") + "\n"
    sys.stdout.write(line)
' "$exe" "$nm" "$base"
