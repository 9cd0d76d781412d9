#!/usr/bin/env python3
"""Writes the installer's list of what goes in the folder, and the length of
the longest path in it, from the copies the build's install rules made: one
for each processor, which must hold the same files.
Usage: installed_files.py OUTPUT.nsh COPY..."""
import pathlib
import sys


def contents(copy):
    root = pathlib.Path(copy)
    return sorted(path.relative_to(root) for path in root.rglob("*"))


def macro(name, paths):
    lines = [f"!macro {name} action"]
    lines += [f'  !insertmacro ${{action}} "{path}"' for path in paths]
    return lines + ["!macroend"]


def main(output, *copies):
    lists = [contents(copy) for copy in copies]
    if any(other != lists[0] for other in lists[1:]):
        sys.exit(f"installed_files.py: the copies {' and '.join(copies)} hold different files")
    roots = [pathlib.Path(copy) for copy in copies]
    files = [path for path in lists[0] if (roots[0] / path).is_file()]
    folders = [path for path in lists[0] if (roots[0] / path).is_dir()]
    windows = lambda paths: [str(path).replace("/", "\\") for path in paths]
    text = ["; Made by the build from its install rules: what the installer puts in the folder."]
    text += macro("ForEachPackedFile", windows(files))
    # Children before their parents, so that each is empty when it is removed;
    # making a folder makes its parents.
    text += macro("ForEachPackedFolder", windows(reversed(folders)))
    text += macro("ForEachProgram", windows(path for path in files if path.suffix == ".exe"))
    text += [f"!define LONGEST_FILE_PATH {max(len(path) for path in windows(files))}"]
    pathlib.Path(output).write_text("\n".join(text) + "\n", encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
