#!/usr/bin/env python3
"""Lists the file-local names (anonymous namespace, static) and macros of
sources compiled as one unit, and reports those that two sources of one
target share: in one unit they would clash or, worse, become overloads of
each other. Usage: unity-locals.py [-v] file.cpp... (one target's sources)."""
import re
import sys

KEYWORDS = {"void", "int", "bool", "char", "auto", "if", "for", "while", "switch", "return", "sizeof", "decltype", "static_cast",
            "const_cast", "reinterpret_cast", "dynamic_cast", "operator", "alignof", "noexcept",
            "Q_DECLARE_METATYPE", "Q_DECLARE_FLAGS", "Q_DECLARE_OPERATORS_FOR_FLAGS", "Q_LOGGING_CATEGORY",
            "Q_GLOBAL_STATIC", "Q_GLOBAL_STATIC_WITH_ARGS"}


def strip(text):
    """Comments, strings and character literals out; line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            seg = text[i:n if j < 0 else j + 2]
            out.append("\n" * seg.count("\n"))
            i = n if j < 0 else j + 2
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i)
            seg = text[i:end + len(m.group(1)) + 2]
            out.append('""' + "\n" * seg.count("\n"))
            i = end + len(m.group(1)) + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_name(stmt):
    stmt = re.sub(r"template\s*<[^{};]*?>\s*", "", stmt).strip()
    stmt = re.sub(r"\[\[[^\]]*\]\]", "", stmt)
    if not stmt or stmt.startswith("#"):
        return None
    m = re.match(r"(?:typedef\s.*\b(\w+)\s*$)|(?:using\s+(\w+)\s*=)", stmt, re.S)
    if m:
        return m.group(1) or m.group(2)
    m = re.match(r"(?:(?:static|inline|constexpr|const)\s+)*(?:class|struct|union|enum(?:\s+class)?)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^;]*)?$", stmt, re.S)
    if m:
        return m.group(1)
    # A qualified name defines a member or a name declared elsewhere.
    head = re.split(r"=", stmt, 1)[0]
    m = re.search(r"(~?[\w:]+)\s*\(", head)
    if m and m.group(1) not in KEYWORDS:
        return None if "::" in m.group(1) else m.group(1)
    m = re.search(r"([\w:]+)\s*(?:\[[^\]]*\]\s*)*$", head.strip())
    if m:
        return None if "::" in m.group(1) else m.group(1)
    return None


def locals_of(path):
    text = strip(open(path, encoding="utf-8", errors="replace").read())
    names, macros = set(), set()
    for m in re.finditer(r"^\s*#\s*define\s+(\w+)", text, re.M):
        macros.add(m.group(1))
    for m in re.finditer(r"^\s*#\s*undef\s+(\w+)", text, re.M):
        macros.discard(m.group(1))
    text = re.sub(r"^\s*#.*?(?<!\\)$", "", text, flags=re.M | re.S)
    # Macros that define a name, and macro lines without a semicolon.
    text = re.sub(r"\bQ_LOGGING_CATEGORY\s*\(\s*(\w+)[^)]*\)\s*;?", r"void \1();", text)
    text = re.sub(r"^(\s*[A-Z][A-Z0-9_]+\s*\([^;{}]*\))\s*$", r"\1;", text, flags=re.M)
    # scope stack: 'anon', 'ns', 'other'
    stack = []
    stmt_start = 0
    i = 0
    paren = 0
    while i < len(text):
        c = text[i]
        if c == "(":
            paren += 1
        elif c == ")":
            paren -= 1
        elif paren == 0 and c in "{;}":
            stmt = text[stmt_start:i].strip()
            at_ns = all(s != "other" for s in stack)
            # A .cpp's names at namespace scope, of whatever linkage, are seen
            # by the sources after it in a unit.
            local = at_ns and not re.match(r"(?:extern|friend|using\s+namespace)\b", stmt)
            if c == "{":
                if re.search(r"\bnamespace\s*$", stmt):
                    stack.append("anon")
                elif re.search(r"\bnamespace\s+[\w:]+\s*$", stmt):
                    stack.append("ns")
                elif re.search(r'extern\s*""\s*$', stmt):
                    stack.append("ns")
                else:
                    if local:
                        name = declared_name(stmt)
                        if name:
                            names.add(name)
                    stack.append("other")
            elif c == ";":
                if local and stmt:
                    name = declared_name(stmt)
                    if name and not stmt.startswith("using namespace"):
                        names.add(name)
            else:
                if stack:
                    stack.pop()
            stmt_start = i + 1
        i += 1
    return names, macros


def main(argv):
    verbose = "-v" in argv
    files = [a for a in argv if a != "-v"]
    seen = {}
    for f in files:
        names, macros = locals_of(f)
        if verbose:
            print(f, sorted(names), sorted("#" + m for m in macros))
        for n in names | {"#" + m for m in macros}:
            seen.setdefault(n, []).append(f)
    clashes = {n: fs for n, fs in seen.items() if len(fs) > 1}
    for n in sorted(clashes):
        print("%s: %s" % (n, " ".join(clashes[n])))
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
