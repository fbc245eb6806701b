#!/usr/bin/env python3
"""Writes the C++ source of a message catalogue from a Qt Linguist .ts file.

    catalogue_source.py TS OUTPUT FUNCTION

The catalogue is what the program built without Qt translates with: each
finished message of the .ts as (context, source, translation), sorted by
context and source, returned by `FUNCTION()` (see message_catalogue.h).
Unfinished, vanished and obsolete messages are left out.
"""
import sys
import xml.etree.ElementTree as ElementTree


def literal(text):
    """A C++ string literal holding `text` as UTF-8."""
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\?':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def messages(ts_file):
    for context in ElementTree.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                continue
            yield name, message.findtext("source", ""), translation.text or ""


def main():
    ts_file, output, function = sys.argv[1:4]
    entries = sorted(set(messages(ts_file)))
    lines = [
        "// Generated from " + ts_file.rsplit("/", 1)[-1] + " by catalogue_source.py; do not edit.",
        '#include "translations/message_catalogue.h"',
        "",
        "namespace paytrans {",
        "",
        "namespace {",
        "",
        "constexpr CatalogueEntry kEntries[] = {",
    ]
    for context, source, translation in entries:
        lines.append("    {%s, %s, %s}," % (literal(context), literal(source), literal(translation)))
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "std::span<const CatalogueEntry> %s() { return kEntries; }" % function,
        "",
        "}  // namespace paytrans",
        "",
    ]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
