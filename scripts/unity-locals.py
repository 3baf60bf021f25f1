#!/usr/bin/env python3
"""Lists the file-local names (anonymous namespace, static) and macros of
sources compiled as one unit, and reports those that two sources of one
target share: in one unit they would clash or, worse, become overloads of
each other. Sources that include the X11 headers are compiled on their own
(tv_unity_build) and are left out. Usage: unity-locals.py [-v] file.cpp...
(one target's sources)."""
import glob
import os
import re
import sys

KEYWORDS = {"void", "int", "bool", "char", "auto", "if", "for", "while", "switch", "return", "sizeof", "decltype", "static_cast",
            "const_cast", "reinterpret_cast", "dynamic_cast", "operator", "alignof", "noexcept",
            "Q_DECLARE_METATYPE", "Q_DECLARE_FLAGS", "Q_DECLARE_OPERATORS_FOR_FLAGS", "Q_LOGGING_CATEGORY",
            "Q_GLOBAL_STATIC", "Q_GLOBAL_STATIC_WITH_ARGS"}
# GoogleTest finds a type's printer by this name: one overload per type is its design.
OVERLOADED = {"PrintTo"}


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
        # A macro's use (TEST(...), INSTANTIATE_TEST_SUITE_P(...)) declares no name of its own.
        if re.match(r"^[A-Z][A-Z0-9_]*$", m.group(1)) or m.group(1) in OVERLOADED:
            return None
        return None if "::" in m.group(1) else m.group(1)
    m = re.search(r"([\w:]+)\s*(?:\[[^\]]*\]\s*)*$", head.strip())
    if m:
        return None if "::" in m.group(1) else m.group(1)
    return None


def compiled_apart(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    return re.search(r"^#include <X11/", text, re.M) is not None


def locals_of(path, scoped=None, directives=None):
    """The names a source declares at namespace scope and its macros. scoped,
    when given, gets the names of each named namespace ("A::B": names), and
    directives the namespaces the source opens with "using namespace"."""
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
    # scope stack: 'anon', 'ns', 'other', with the names of the named namespaces beside it
    stack = []
    spaces = []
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
            space = "::".join(n for n in spaces if n)

            def declare(name):
                names.add(name)
                if scoped is not None and space:
                    scoped.setdefault(space, set()).add(name)

            if c == "{":
                named = re.search(r"\bnamespace\s+([\w:]+)\s*$", stmt)
                if re.search(r"\bnamespace\s*$", stmt):
                    stack.append("anon")
                    spaces.append("")
                elif named:
                    stack.append("ns")
                    spaces.append(named.group(1))
                elif re.search(r'extern\s*""\s*$', stmt):
                    stack.append("ns")
                    spaces.append("")
                else:
                    if local:
                        name = declared_name(stmt)
                        if name:
                            declare(name)
                    stack.append("other")
                    spaces.append("")
            elif c == ";":
                used = re.match(r"using\s+namespace\s+(?:::)?([\w:]+)$", stmt)
                if at_ns and used and directives is not None:
                    directives.add(used.group(1))
                if local and stmt:
                    name = declared_name(stmt)
                    if name and not stmt.startswith("using namespace"):
                        declare(name)
            else:
                if stack:
                    stack.pop()
                    spaces.pop()
            stmt_start = i + 1
        i += 1
    return names, macros


def main(argv):
    verbose = "-v" in argv
    files = [a for a in argv if a != "-v" and not compiled_apart(a)]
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
    # "using namespace N" at namespace scope reaches the sources after it in
    # the unit: N's names (from the headers beside the sources) then meet the
    # file-local names of the others.
    scoped = {}
    for header in sorted({h for f in files for h in glob.glob(os.path.join(os.path.dirname(f) or ".", "*.h"))}):
        locals_of(header, scoped)
    reached = {}
    for user in files:
        directives = set()
        locals_of(user, None, directives)
        for space in directives:
            for name in scoped.get(space, set()):
                for other in seen.get(name, []):
                    if other != user:
                        reached.setdefault((name, space, other), []).append(user)
    for (name, space, other), users in sorted(reached.items()):
        print("%s: %s, and %s::%s through \"using namespace %s\" in %s"
              % (name, other, space, name, space, " ".join(sorted(users))))
    return 1 if clashes or reached else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
