"""Reads json_records' lines with a strict JSON parser (no duplicate keys, no NaN or Infinity, no
raw control characters in strings) and checks each record's values against its bytes: text as
UTF-8 where the bytes form it and as Latin-1 byte by byte where they do not, Latin-1 throughout,
a file name as its string when it is UTF-8 and as {"bytes": base64} when it is not."""
import base64
import codecs
import json
import subprocess
import sys

codecs.register_error("latin1_bytes", lambda e: (e.object[e.start:e.start + 1].decode("latin-1"), e.start + 1))


def no_duplicates(pairs):
    keys = [key for key, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("duplicate keys: %r" % keys)
    return dict(pairs)


def refuse(constant):
    raise ValueError("not JSON: %s" % constant)


lines = subprocess.run([sys.argv[1]], check=True, capture_output=True).stdout.split(b"\n")
assert lines[-1] == b"", "the last record has no line end"
failures = 0
for line in lines[:-1]:
    hexed, record_line = line.split(b"\t", 1)
    raw = bytes.fromhex(hexed.decode())
    try:
        record = json.loads(record_line.decode("utf-8"), object_pairs_hook=no_duplicates, parse_constant=refuse)
        as_text = raw.decode("utf-8", errors="latin1_bytes")
        assert record["text"] == as_text, "text %r" % record["text"]
        assert record["latin1"] == raw.decode("latin-1"), "latin1 %r" % record["latin1"]
        try:
            assert record["name"] == raw.decode("utf-8"), "name %r" % record["name"]
        except UnicodeDecodeError:
            assert base64.b64decode(record["name"]["bytes"], validate=True) == raw, "name %r" % record["name"]
        assert record["size"] == len(raw) and record["empty"] is (len(raw) == 0)
        assert record["list"] == [{"inner": as_text}] * 2, "list %r" % record["list"]
        assert list(record) == ["text", "latin1", "name", "size", "empty", "list"], "order %r" % list(record)
    except (ValueError, AssertionError, KeyError, TypeError) as error:
        failures += 1
        print("%s: %s in %r" % (hexed.decode(), error, record_line), file=sys.stderr)
print("%d records read strictly, %d wrong" % (len(lines) - 1, failures))
sys.exit(1 if failures else 0)
