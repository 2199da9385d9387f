#!/usr/bin/env python3
"""Makes the players' zips, dist/Quillet-<version>-<arch>.zip, from the Windows builds.

Each zip holds one folder Quillet-<version>-<arch>/ with the program, the players' guide (the
template docs/guide/使用说明.html with the version and the Wine tests' pictures of the control
window filled in), a commented QuilletUpdate.ini sample, the licence, the third-party notices
(copied from the Debian packages that the static link took code from), this version's changes and
SHA256SUMS.txt. Entries are sorted, dated to one fixed moment and carry fixed permissions, so two
runs on the same builds give the same bytes. Each zip's own sum is printed and written beside it.
"""
import argparse
import base64
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import time
import zipfile

GUIDE_TEMPLATE = "docs/guide/使用说明.html"
GUIDE_NAME = "使用说明.html"
PICTURE_DEPTH = "32bpp"  # the pictures taken on the 32-bit display
CHANGES_SOURCE = "docs/CHANGES.txt"
INI_SAMPLE = "docs/package/QuilletUpdate.sample.ini"
OWN_NOTICE = "Copyright (c) 2026 Quillet developers. All rights reserved.\n"

# The builds, and for each the Debian packages whose code the static link puts into quillet.exe
# (as its link map shows: the MinGW-w64 start-up code and C runtime, winpthreads, libgcc and
# libstdc++), with what each part is and its licence. The notices copy each package's copyright
# file as Debian ships it.
ARCHES = {
    "win64": {"build": "build-win64", "strip": "x86_64-w64-mingw32-strip",
              "runtime": "mingw-w64-x86-64-dev", "gcc": "g++-mingw-w64-x86-64-posix"},
    "win32": {"build": "build-win32", "strip": "i686-w64-mingw32-strip",
              "runtime": "mingw-w64-i686-dev", "gcc": "g++-mingw-w64-i686-posix"},
}
COMPONENTS = [
    ("runtime", "MinGW-w64 runtime: start-up code and C runtime support (crt2.o, libmingw32, libmingwex,\n"
                "  libmsvcrt, libmoldname), the interface identifiers of libuuid, the import libraries",
     "ZPL-2.1 (Zope Public License), public domain and the permissive licences listed per file"),
    ("runtime", "winpthreads (libwinpthread): the POSIX threads under std::thread",
     "expat (MIT) licence; pthread.h BSD-3-clause (the \"winpthreads\" sections)"),
    ("gcc", "GCC runtime libraries: libgcc, libgcc_eh, libstdc++, crtbegin.o and crtend.o",
     "GNU GPL version 3 with the GCC Runtime Library Exception 3.1"),
]
GPL3 = "/usr/share/common-licenses/GPL-3"


def fail(message):
    print("package: " + message, file=sys.stderr)
    sys.exit(1)


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def crlf(text):
    """Text files for Windows' Notepad."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def fixed_moment(root):
    """SOURCE_DATE_EPOCH when set, otherwise the time of the last commit."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        try:
            epoch = subprocess.run(["git", "-C", root, "log", "-1", "--format=%ct"], check=True,
                                   capture_output=True, text=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            fail("no SOURCE_DATE_EPOCH and no git history to date the files by")
    # Zip dates start in 1980 and count seconds in twos.
    t = time.gmtime(max(int(epoch), 315532800))
    return (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec - t.tm_sec % 2)


def guide(root, version, pictures):
    # The template's comments are notes for whoever edits it.
    text = re.sub(r"<!--.*?-->\n?", "", read_text(os.path.join(root, GUIDE_TEMPLATE)), flags=re.S)
    text = text.replace("@VERSION@", version)
    names = sorted(set(re.findall(r"@PICTURE:([A-Za-z0-9_]+)@", text)))
    missing = [n for n in names if not os.path.isfile(os.path.join(pictures, f"{n}_{PICTURE_DEPTH}.png"))]
    if missing:
        fail("the guide's pictures of the control window are missing in " + pictures + ": " +
             ", ".join(f"{n}_{PICTURE_DEPTH}.png" for n in missing) +
             " (the Wine tests take them: bash scripts/run-wine-tests.sh)")
    for name in names:
        with open(os.path.join(pictures, f"{name}_{PICTURE_DEPTH}.png"), "rb") as f:
            uri = "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")
        text = text.replace(f"@PICTURE:{name}@", uri)
    left = re.findall(r"@[A-Z]+[:@]", text)
    if left:
        fail(f"{GUIDE_TEMPLATE}: placeholders left unfilled: {', '.join(sorted(set(left)))}")
    return text.encode("utf-8")


def changes(root, version):
    text = read_text(os.path.join(root, CHANGES_SOURCE))
    match = re.search(r"^== " + re.escape(version) + r" ==\n(.*?)(?=^== |\Z)", text, re.M | re.S)
    if not match:
        fail(f"{CHANGES_SOURCE} has no section \"== {version} ==\" for this version")
    return crlf(f"Quillet {version}\n\n" + match.group(1).strip() + "\n")


def own_licence(root):
    for name in ("LICENSE", "LICENSE.txt", "COPYING"):
        path = os.path.join(root, name)
        if os.path.isfile(path):
            return crlf(read_text(path))
    return crlf("Quillet\n" + OWN_NOTICE)


def notices(arch):
    packages = ARCHES[arch]
    lines = ["Third-party code in quillet.exe",
             "",
             "quillet.exe is linked statically with mingw-w64's GCC: besides the Windows system",
             "libraries it imports, it holds the following code from these Debian packages.",
             ""]
    for role, what, licence in COMPONENTS:
        lines += [f"- {what}", f"  Debian package: {packages[role]}", f"  Licence: {licence}", ""]
    lines += ["Each package's copyright file follows as Debian ships it, then the GNU GPL version 3",
              "that the GCC runtime libraries' exception refers to.", ""]
    seen = set()
    for role in ("runtime", "gcc"):
        path = f"/usr/share/doc/{packages[role]}/copyright"
        if not os.path.isfile(path):
            fail(f"{path} is missing (scripts/setup.sh installs the package)")
        text = read_text(path)
        if text in seen:
            continue
        seen.add(text)
        lines += ["=" * 78, f"{packages[role]}: {path}", "=" * 78, "", text.rstrip("\n"), ""]
    if not os.path.isfile(GPL3):
        fail(f"{GPL3} is missing (base-files)")
    lines += ["=" * 78, f"GNU General Public License version 3: {GPL3}", "=" * 78, "",
              read_text(GPL3).rstrip("\n"), ""]
    return crlf("\n".join(lines))


def program(root, arch):
    """quillet.exe without its debugging information: what a player downloads."""
    exe = os.path.join(root, ARCHES[arch]["build"], "app", "win32", "quillet.exe")
    if not os.path.isfile(exe):
        fail(f"{exe} is missing (bash scripts/build-windows.sh)")
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "quillet.exe")
        # strip writes the time into the PE header unless told a date; 0 is what the link wrote.
        stripped = subprocess.run([ARCHES[arch]["strip"], "-o", copy, exe], capture_output=True, text=True,
                                  env=dict(os.environ, SOURCE_DATE_EPOCH="0"))
        if stripped.returncode != 0:
            fail(f"could not strip {exe}: {stripped.stderr}")
        with open(copy, "rb") as f:
            return f.read()


def write_zip(path, folder, files, moment):
    with zipfile.ZipFile(path, "w") as z:
        for name in sorted(files):
            info = zipfile.ZipInfo(f"{folder}/{name}", date_time=moment)
            info.create_system = 3  # Unix, so that the permissions below are read
            info.external_attr = (0o100755 if name.endswith(".exe") else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, files[name], compresslevel=9)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--out", default=None, help="where the zips go (default: dist/)")
    parser.add_argument("--pictures", default=None,
                        help="the Wine tests' pictures (default: build-win64/wine-logs)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    out = os.path.abspath(args.out or os.path.join(root, "dist"))
    pictures = os.path.abspath(args.pictures or os.path.join(root, "build-win64", "wine-logs"))

    version = read_text(os.path.join(root, "resources", "version.txt")).strip()
    if not re.fullmatch(r"[0-9]+(\.[0-9]+){0,3}", version):
        fail(f"resources/version.txt: \"{version}\" is not a version")
    moment = fixed_moment(root)
    common = {
        GUIDE_NAME: guide(root, version, pictures),
        "QuilletUpdate.sample.ini": crlf(read_text(os.path.join(root, INI_SAMPLE))),
        "CHANGES.txt": changes(root, version),
        "LICENSE.txt": own_licence(root),
    }
    # Everything is gathered before anything is written: a missing part leaves no zip behind.
    contents = {}
    for arch in ARCHES:
        files = dict(common)
        files["quillet.exe"] = program(root, arch)
        files["THIRD-PARTY-NOTICES.txt"] = notices(arch)
        files["SHA256SUMS.txt"] = "".join(
            f"{hashlib.sha256(files[n]).hexdigest()} *{n}\n" for n in sorted(files)).encode("utf-8")
        contents[arch] = files
    os.makedirs(out, exist_ok=True)
    for arch, files in contents.items():
        folder = f"Quillet-{version}-{arch}"
        path = os.path.join(out, folder + ".zip")
        write_zip(path, folder, files, moment)
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        with open(path + ".sha256", "w", encoding="ascii") as f:
            f.write(f"{digest}  {folder}.zip\n")
        print(f"{digest}  {path}")


if __name__ == "__main__":
    main()
