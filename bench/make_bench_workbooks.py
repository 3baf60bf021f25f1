#!/usr/bin/env python3
"""Writes flat "swt" phrase workbooks of 1,000, 10,000 and 65,535 rows for
bench_phrase_import. Usage: make_bench_workbooks.py OUTDIR"""
import os
import sys

import runpy
import types

# The shared workbook writer, a script whose file name is no module name.
workbooks = types.SimpleNamespace(**runpy.run_path(
    os.path.join(os.path.dirname(__file__), "..", "scripts", "make-phrase-workbooks.py")))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for rows in (1000, 10000, 65535):
        sheet = [workbooks.LAYOUTS["swt.xls"]]
        # The header is one of the sheet's rows: 65,535 phrases fill all 65,536.
        for i in range(rows):
            sheet.append(["p%d" % i, "常用语%d" % i, None, "您好，这是第%d条常用语。" % i])
        workbooks.write_sheet(os.path.join(out, "flat-%d.xls" % rows), sheet)


if __name__ == "__main__":
    main()
