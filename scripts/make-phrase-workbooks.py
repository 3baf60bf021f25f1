#!/usr/bin/env python3
"""Writes the phrase import templates kst.xls, swt.xls and zsb.xls.

Each holds one sheet whose first row names the columns; the import skips that
row. Usage: make-phrase-workbooks.py OUTDIR
"""
import os
import sys

import xlwt

LAYOUTS = {
    # id, title, id of the parent row, content
    "swt.xls": ["编号", "标题", "上级编号", "内容"],
    # folder id, folder title, id of the parent folder, phrase title, phrase content
    "kst.xls": ["分类编号", "分类名称", "上级分类编号", "标题", "内容"],
    # the first column is not read
    "zsb.xls": ["序号", "标题", "内容"],
}


def write_sheet(path, rows):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Sheet1")
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                sheet.write(r, c, value)
    book.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, header in LAYOUTS.items():
        write_sheet(os.path.join(out, name), [header])


if __name__ == "__main__":
    main()
