#!/usr/bin/env python3
"""Builds the stored question bank resources/quiz/bank.txt from the fact tables in bank_facts.py.

Each fact gives the question as the quiz window shows it and its right answer. The bank keeps the
first 36 bytes of a question (cut on a character boundary), an apostrophe and the answer, GBK,
one CR LF line per question. The selection below gives the bank the shape the quiz expects:

  687 lines; 264 questions of exactly 36 bytes; the shortest question 12 bytes; two question
  texts that occur twice, one of them with two different answers.

Run it from anywhere; it prints a short summary. tools/bank/check_bank.py checks the result.
"""
import os
import random
import sys

sys.dont_write_bytecode = True  # keep tools/bank free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bank_facts  # noqa: E402

MAX_QUESTION_BYTES = 36
MAX_ANSWER_BYTES = 26
MIN_QUESTION_BYTES = 12
LINES = 687
FULL_LENGTH_LINES = 264


def gbk(text):
    return text.encode("gbk")


def cut_question(full):
    """The stored prefix: whole characters while they fit in 36 bytes."""
    out = b""
    for ch in full:
        b = gbk(ch)
        if len(out) + len(b) > MAX_QUESTION_BYTES:
            break
        out += b
    return out.decode("gbk")


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    target = os.path.join(root, "resources", "quiz", "bank.txt")

    facts = bank_facts.all_facts()  # [(full question, answer, is_filler)]
    seen = {}
    entries = []
    for full, answer, filler in facts:
        assert "'" not in full and "'" not in answer, full
        assert 1 <= len(gbk(answer)) <= MAX_ANSWER_BYTES, (full, answer)
        q = cut_question(full)
        assert len(gbk(q)) >= MIN_QUESTION_BYTES, (full, len(gbk(q)))
        assert q not in seen, ("two facts cut to the same question", q, seen.get(q))
        seen[q] = full
        entries.append((q, answer, full, filler))

    # A stored question that is part of another question on screen would be taken for it; such
    # facts are left out (this only ever drops generated arithmetic).
    fulls = [e[2] for e in entries]
    kept = []
    for e in entries:
        clash = any(e[0] in f and f != e[2] for f in fulls)
        if clash:
            assert e[3], ("a written fact is part of another question", e[0])
            continue
        kept.append(e)

    long_ones = [e for e in kept if len(gbk(e[0])) == MAX_QUESTION_BYTES]
    short_ones = [e for e in kept if len(gbk(e[0])) != MAX_QUESTION_BYTES]

    # The two repeated questions: one text whose two source questions differ only after the cut
    # (so two answers), one line that simply stands in the bank twice.
    (twin_a, ans_a), (twin_b, ans_b) = bank_facts.TWIN_QUESTIONS
    twin_q = cut_question(twin_a)
    assert twin_q == cut_question(twin_b) and len(gbk(twin_q)) == MAX_QUESTION_BYTES and ans_a != ans_b
    assert twin_q not in seen and not any(twin_q in f for f in fulls)
    repeated_q, repeated_answer = bank_facts.REPEATED_LINE
    assert repeated_q in seen and seen[repeated_q] == repeated_q

    need_long = FULL_LENGTH_LINES - 2
    assert len(gbk(repeated_q)) != MAX_QUESTION_BYTES
    need_short = LINES - FULL_LENGTH_LINES - 1
    long_ones = pick(long_ones, need_long, "36-byte")
    short_ones = pick(short_ones, need_short, "shorter")

    rng = random.Random(8)
    lines = [(e[0], e[1]) for e in long_ones + short_ones]
    rng.shuffle(lines)
    # The first of each pair stands in the upper half, its repeat further down.
    lines.insert(rng.randrange(100, 300), (twin_q, ans_a))
    lines.insert(rng.randrange(400, 600), (twin_q, ans_b))
    assert (repeated_q, repeated_answer) in lines
    first = lines.index((repeated_q, repeated_answer))
    lines.insert(rng.randrange(first + 1, len(lines)), (repeated_q, repeated_answer))
    assert len(lines) == LINES

    data = b"".join(gbk(q) + b"'" + gbk(a) + b"\r\n" for q, a in lines)
    with open(target, "wb") as f:
        f.write(data)
    sizes = [len(gbk(q)) for q, _ in lines]
    print(f"{target}: {len(lines)} lines, {len(data)} bytes, "
          f"{sizes.count(MAX_QUESTION_BYTES)} questions of 36 bytes, shortest {min(sizes)}")


def pick(entries, count, what):
    """The written facts first, then generated filler up to the count."""
    written = [e for e in entries if not e[3]]
    filler = [e for e in entries if e[3]]
    if len(written) > count:
        sys.exit(f"too many written {what} questions: {len(written)} for {count} lines")
    if len(written) + len(filler) < count:
        sys.exit(f"too few {what} questions: {len(written) + len(filler)} for {count} lines")
    return written + filler[: count - len(written)]


if __name__ == "__main__":
    main()
