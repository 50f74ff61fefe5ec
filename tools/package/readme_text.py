#!/usr/bin/env python3
"""README.txt for the release, taken from README.md when the release is made.

Usage: readme_text.py README.md VERSION SECTION... > README.txt

Writes the title with the version, the README's opening paragraphs (pictures left out) and each
named "## " section in the order given, as plain text with CR LF line ends: headings underlined,
tables in aligned columns, emphasis and code marks dropped. Fails, naming it, when a section is
missing or a character is outside ASCII, which Notepad on every Windows shows alike.
"""
import re
import sys

# Typographic characters that have a plain form.
PLAIN = {"\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u2013": "-",
         "\u2014": "--", "\u2026": "...", "\u00a0": " ", "\u2192": "->"}


def sections(lines):
    """The opening lines and a dictionary of each "## " heading's lines (heading left out)."""
    opening, found, current = [], {}, None
    for line in lines:
        if line.startswith("## "):
            current = found.setdefault(line[3:].strip(), [])
        elif current is None:
            if not line.startswith("# "):
                opening.append(line)
        else:
            current.append(line)
    return opening, found


def inline(text):
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)
    text = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r"\1 (\2)", text)
    return text.replace("**", "").replace("`", "")


def table(rows):
    """Markdown table rows (indentation kept) as aligned columns, the rule row dropped."""
    indent = re.match(r"\s*", rows[0]).group(0)
    cells = [[inline(c).strip() for c in row.strip().strip("|").split("|")] for row in rows]
    cells = [row for row in cells if not all(re.fullmatch(r":?-+:?", c) for c in row)]
    widths = [max(len(row[i]) for row in cells if i < len(row)) for i in range(len(cells[0]))]
    return [(indent + "  ".join(c.ljust(w) for c, w in zip(row, widths))).rstrip()
            for row in cells]


def plain(lines):
    out, rows = [], []
    for line in lines + [""]:
        if line.lstrip().startswith("|"):
            rows.append(line)
            continue
        if rows:
            out += table(rows)
            rows = []
        if line.startswith("### "):
            heading = inline(line[4:].strip())
            out += [heading, "-" * len(heading)]
        elif not re.fullmatch(r"\s*!\[[^\]]*\]\([^)]*\)\s*", line):
            out.append(inline(line).rstrip())
    text = "\n".join(out).strip("\n")
    return re.sub(r"\n{3,}", "\n\n", text)


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__.strip())
    path, version, wanted = argv[1], argv[2], argv[3:]
    with open(path, encoding="utf-8") as f:
        opening, found = sections(f.read().splitlines())
    missing = [name for name in wanted if name not in found]
    if missing:
        sys.exit(f"error: {path} has no section " + ", ".join(f'"## {m}"' for m in missing))
    title = f"kelvray {version}"
    parts = [f"{title}\n{'=' * len(title)}\n\n{plain(opening)}\n\n"
             "This archive holds kelvray.exe, this README.txt and an example dbackcfg.txt: edit\n"
             'it as "Writing dbackcfg.txt" below says and put it in the folder that kelvray\n'
             "starts in."]
    for name in wanted:
        heading = inline(name)
        parts.append(f"{heading}\n{'=' * len(heading)}\n\n{plain(found[name])}")
    text = "\n\n\n".join(parts) + "\n"
    text = "".join(PLAIN.get(c, c) for c in text)
    for number, line in enumerate(text.splitlines(), 1):
        for c in line:
            if ord(c) > 127:
                sys.exit(f"error: README.txt line {number} holds {c!r}, which is not ASCII: {line}")
    sys.stdout.buffer.write(text.replace("\n", "\r\n").encode("ascii"))


if __name__ == "__main__":
    main(sys.argv)
