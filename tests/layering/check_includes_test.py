#!/usr/bin/env python3
"""The include check over a small tree of folders:

    base <- mid <- {g1, g2} <- top      other (alone)

g1 and g2 are one group; g1 names mid in its DEPS, g2 names nothing, top
names g2 only.

    check_includes_test.py <path of check-includes.py>
"""

import contextlib
import importlib.util
import io
import os
import sys
import tempfile
import unittest

GRAPH = """\
base base_t -
mid mid_t - base_t LibX::X
g1 g1_t grp mid_t
g2 g2_t grp
top top_t - g2_t
other other_t -
"""
HEADERS = ['base/B.h', 'mid/M.h', 'g1/G.h', 'g2/G.h', 'top/T.h', 'other/O.h', 'Root.h']

# (file, include line, the fault printed for it, or None)
CASES = [
    ('mid/M.cpp', '#include "base/B.h"', None),
    ('g1/G.cpp', '#include "base/B.h"', None),
    ('g2/G.cpp', '#include "base/B.h"', None),
    ('g2/G.cpp', '#include "g1/G.h"', None),
    ('top/T.cpp', '#include "g1/G.h"', None),
    ('top/T.cpp', '#include "T.h"', None),
    ('mid/M.cpp', '#include <vector>', None),
    ('base/B.cpp', '// #include "mid/M.h"', None),
    ('base/B.cpp', '#include "mid/M.h"', 'base/B.cpp:2: #include "mid/M.h": base may not include mid'),
    ('g1/G.cpp', '#  include "top/T.h"', 'g1/G.cpp:2: #include "top/T.h": g1 may not include top'),
    ('base/B.h', '#include "top/Missing.h"', 'base/B.h:2: #include "top/Missing.h": base may not include top'),
    ('mid/M.cpp', '#include <g1/G.h>', 'mid/M.cpp:2: #include <g1/G.h>: mid may not include g1'),
    ('top/T.cpp', '#include "other/O.h"', 'top/T.cpp:2: #include "other/O.h": top may not include other'),
    ('other/O.cpp', '#include "Root.h"',
     'other/O.cpp:2: #include "Root.h": other may not include the source root, which is not a folder of the library'),
]


def load_checker(path):
    found = importlib.util.spec_from_file_location('check_includes', path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


class CheckIncludes(unittest.TestCase):
    def make_tree(self, root, source=None, line=None):
        for header in HEADERS:
            os.makedirs(os.path.join(root, os.path.dirname(header)), exist_ok=True)
            with open(os.path.join(root, header), 'w') as f:
                f.write('#pragma once\n')
        if source:
            with open(os.path.join(root, source), 'w') as f:
                f.write(f'// {source}\n{line}\n')
        graph_file = os.path.join(root, 'folders.txt')
        with open(graph_file, 'w') as f:
            f.write(GRAPH)
        return graph_file

    def test_each_include_is_allowed_or_named_with_its_two_folders(self):
        graph = checker.Graph(GRAPH)
        for source, line, fault in CASES:
            with self.subTest(source=source, line=line), tempfile.TemporaryDirectory() as root:
                self.make_tree(root, source, line)
                self.assertEqual(checker.check(root, graph), [fault] if fault else [])

    def test_exit_status(self):
        cases = [(None, None, 0), ('base/B.cpp', '#include "mid/M.h"', 1)]
        for source, line, status in cases:
            with self.subTest(source=source), tempfile.TemporaryDirectory() as root:
                graph_file = self.make_tree(root, source, line)
                with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
                    self.assertEqual(checker.main(['check', root, graph_file]), status)
        with tempfile.TemporaryDirectory() as root, contextlib.redirect_stderr(io.StringIO()) as err:
            self.assertEqual(checker.main(['check', root, os.path.join(root, 'absent.txt')]), 2)
            self.assertIn('absent.txt', err.getvalue())


if __name__ == '__main__':
    checker = load_checker(sys.argv.pop(1))
    unittest.main()
