#!/usr/bin/env python3
"""Checks that the library's folders include only what their declared
dependencies allow.

    check-includes.py <source root> <folder graph>

The folder graph is written by CMake from the folders' zu_add_folder
calls (zu_write_folder_graph, cmake/ZuFolder.cmake), one line per folder:

    <folder> <target> <group, or -> [<dep>...]

A folder may include the headers of its own folder, of the other folders
of its group, and of every folder its DEPS reach, following the DEPS of
each folder on the way. A group counts as one folder: naming a member
reaches the whole group. DEPS that are not folder targets are outside
libraries and are left aside.

Every #include "..." (and #include <...> of a file in the tree) of the
folders' .h and .cpp files is checked. Each one not allowed is printed as

    <file>:<line>: #include "<path>": <folder> may not include <folder>

and the check then fails (exit 1); an unreadable graph gives exit 2.
"""

import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


class Graph:
    """The folders and what each may reach."""

    def __init__(self, text):
        self.folder_of_target = {}
        self.node_of_folder = {}
        deps_of_node = {}
        lines = [line.split() for line in text.splitlines() if line.strip()]
        for words in lines:
            if len(words) < 3:
                raise ValueError('bad folder line: ' + ' '.join(words))
            folder, target, group = words[:3]
            self.folder_of_target[target] = folder
            self.node_of_folder[folder] = target if group == '-' else group
        for words in lines:
            node = self.node_of_folder[words[0]]
            deps = deps_of_node.setdefault(node, set())
            for dep in words[3:]:
                if dep in self.folder_of_target:
                    deps.add(self.node_of_folder[self.folder_of_target[dep]])
        self.reach = {node: self._reach_from(node, deps_of_node) for node in deps_of_node}

    @staticmethod
    def _reach_from(start, deps_of_node):
        seen = {start}
        pending = [start]
        while pending:
            for dep in deps_of_node.get(pending.pop(), ()):
                if dep not in seen:
                    seen.add(dep)
                    pending.append(dep)
        return seen

    def allows(self, folder, included_folder):
        node = self.node_of_folder.get(included_folder)
        return node is not None and node in self.reach[self.node_of_folder[folder]]


def included_path(root, source_dir, quoted, path):
    """The included file relative to the root, or None for a header from
    outside the tree."""
    if quoted:
        beside = os.path.normpath(os.path.join(source_dir, path))
        if os.path.isfile(os.path.join(root, beside)):
            return beside
    path = os.path.normpath(path)
    if os.path.isfile(os.path.join(root, path)):
        return path
    # A header missing from the tree still names its folder when it has one.
    return path if quoted and os.path.dirname(path) else None


def check(root, graph):
    """The includes the graph does not allow, as printable lines."""
    faults = []
    for folder in sorted(graph.node_of_folder):
        directory = os.path.join(root, folder)
        for name in sorted(os.listdir(directory)):
            if not name.endswith(SOURCES):
                continue
            source = os.path.join(folder, name)
            with open(os.path.join(root, source), encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quoted = match.group(1) is not None
                    path = match.group(1) if quoted else match.group(2)
                    target = included_path(root, folder, quoted, path)
                    if target is None:
                        continue
                    included_folder = os.path.dirname(target)
                    spelled = f'"{path}"' if quoted else f'<{path}>'
                    if included_folder not in graph.node_of_folder:
                        faults.append(f'{source}:{number}: #include {spelled}: {folder} may not include '
                                      f"{included_folder or 'the source root'}, which is not a folder of the library")
                    elif not graph.allows(folder, included_folder):
                        faults.append(f'{source}:{number}: #include {spelled}: '
                                      f'{folder} may not include {included_folder}')
    return faults


def main(argv):
    if len(argv) != 3:
        print('usage: check-includes.py <source root> <folder graph>', file=sys.stderr)
        return 2
    root, graph_file = argv[1], argv[2]
    try:
        with open(graph_file, encoding='utf-8') as f:
            graph = Graph(f.read())
    except (OSError, ValueError) as error:
        print(f'check-includes: {graph_file}: {error}', file=sys.stderr)
        return 2
    faults = check(root, graph)
    for fault in faults:
        print(fault)
    if faults:
        print(f'check-includes: {len(faults)} include(s) against the folders\' DEPS '
              '(zu_add_folder in each folder\'s CMakeLists.txt)', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
