#!/usr/bin/env python3
"""Writes a manifest without its comments and without the blanks between its
elements. The comments are for the file's readers; the program carries every
byte of the manifest, and Windows reads the short form alike.
Usage: minify_manifest.py INPUT OUTPUT"""
import re
import sys

text = open(sys.argv[1], encoding='utf-8').read()
text = re.sub(r'<!--.*?-->', '', text, flags=re.S)
text = re.sub(r'>\s+<', '><', text)
text = re.sub(r'\s+', ' ', text).strip()
with open(sys.argv[2], 'w', encoding='utf-8', newline='') as out:
    out.write(text)
