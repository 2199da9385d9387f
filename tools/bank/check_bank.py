#!/usr/bin/env python3
"""Checks a question bank file: GBK text, one question, an apostrophe and the answer per CR LF line.

    check_bank.py FILE            the rules every bank must keep (a player's own bank too)
    check_bank.py --stored FILE   and the shape of the bank stored in the program

Every line: ends in CR LF (the last one too), no bare CR or LF, not empty, valid GBK, exactly one
apostrophe, a question of 1 to 36 bytes (whole characters), an answer of 1 to 26 bytes; at most
700 lines. The stored bank: 687 lines, 264 questions of exactly 36 bytes, the shortest question
12 bytes, exactly two question texts occurring twice (one with two different answers, one with
the same answer), none more often.

Prints one line per problem (with its line number) and exits 1 when there is any.
"""
import collections
import sys

MAX_LINES = 700
MAX_QUESTION_BYTES = 36
MAX_ANSWER_BYTES = 26
APOSTROPHE = 0x27


def characters(data):
    """Splits GBK bytes into characters; None when they are not GBK."""
    out, i = [], 0
    while i < len(data):
        b = data[i]
        if b < 0x80:
            out.append(data[i:i + 1])
            i += 1
        elif 0x81 <= b <= 0xFE and i + 1 < len(data) and 0x40 <= data[i + 1] <= 0xFE and data[i + 1] != 0x7F:
            out.append(data[i:i + 2])
            i += 2
        else:
            return None
    try:
        data.decode("gbk")
    except UnicodeDecodeError:
        return None
    return out


def check_line(line):
    """(question, answer, None) or (None, None, problem)."""
    if not line:
        return None, None, "empty line"
    if b"\r" in line or b"\n" in line:
        return None, None, "bare CR or LF inside the line"
    chars = characters(line)
    if chars is None:
        return None, None, "not GBK text"
    apostrophes = [i for i, c in enumerate(chars) if c == bytes([APOSTROPHE])]
    if len(apostrophes) != 1:
        return None, None, f"{len(apostrophes)} apostrophes instead of one"
    question = b"".join(chars[: apostrophes[0]])
    answer = b"".join(chars[apostrophes[0] + 1:])
    if not 1 <= len(question) <= MAX_QUESTION_BYTES:
        return None, None, f"question of {len(question)} bytes (1 to {MAX_QUESTION_BYTES})"
    if not 1 <= len(answer) <= MAX_ANSWER_BYTES:
        return None, None, f"answer of {len(answer)} bytes (1 to {MAX_ANSWER_BYTES})"
    return question, answer, None


def check(data, stored):
    problems = []
    if data and not data.endswith(b"\r\n"):
        problems.append("the last line does not end in CR LF")
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    if len(lines) > MAX_LINES:
        problems.append(f"{len(lines)} lines, more than {MAX_LINES}")
    entries = []
    for number, line in enumerate(lines, 1):
        question, answer, problem = check_line(line)
        if problem:
            problems.append(f"line {number}: {problem}")
        else:
            entries.append((question, answer))
    if stored:
        problems += check_stored_shape(lines, entries)
    return problems


def check_stored_shape(lines, entries):
    problems = []
    if len(lines) != 687:
        problems.append(f"{len(lines)} lines instead of 687")
    if not entries:
        return problems + ["no valid lines"]
    sizes = [len(q) for q, _ in entries]
    if sizes.count(MAX_QUESTION_BYTES) != 264:
        problems.append(f"{sizes.count(MAX_QUESTION_BYTES)} questions of 36 bytes instead of 264")
    if min(sizes) != 12:
        problems.append(f"the shortest question has {min(sizes)} bytes instead of 12")
    answers = collections.defaultdict(list)
    for q, a in entries:
        answers[q].append(a)
    repeated = {q: a for q, a in answers.items() if len(a) > 1}
    if len(repeated) != 2 or any(len(a) != 2 for a in repeated.values()):
        problems.append(f"{len(repeated)} question texts occur more than once; two, each twice, expected")
    else:
        kinds = sorted(len(set(a)) for a in repeated.values())
        if kinds != [1, 2]:
            problems.append("of the two repeated questions exactly one must have two different answers")
    return problems


def main(argv):
    stored = "--stored" in argv
    files = [a for a in argv if a != "--stored"]
    if len(files) != 1:
        print(__doc__)
        return 2
    with open(files[0], "rb") as f:
        data = f.read()
    problems = check(data, stored)
    for p in problems:
        print(p)
    if not problems:
        print(f"{files[0]}: ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
