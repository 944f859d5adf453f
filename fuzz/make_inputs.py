#!/usr/bin/env python3
"""Writes the fuzz targets' dictionaries (fuzz/dicts/) and their generated
seeds (fuzz/seeds/<target>/deep-*, long-*, cycle-*).

A dictionary holds the words of its format, so that libFuzzer's mutations
put in whole type names, field names, resource paths, placeholders and
brackets instead of finding them a byte at a time: the JSON targets get
every registered type name and serialised field name of the source tree and
every resource path of the shipped assets.

The seeds reach what short inputs never do: values and hierarchies nested
past the readers' bounds, lines and values of hundreds of kilobytes, and
references that come back to the resource being loaded. Some were inputs
that crashed the game (a stack overflow in each): they are kept, so that
every run of a target tries them first.

The files it writes are committed; the build does not run this script.

Usage: fuzz/make_inputs.py
"""

import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
FUZZ = ROOT / "fuzz"
SOURCES = ["platform", "libs", "game"]
# Every JSON target reads its input as a file of the resource folder.
JSON_TARGETS = ["stage", "template", "material", "clip", "controller", "mixer", "data_asset"]


def token(text):
    """One dictionary line: the word in quotes, with \\xNN for what is not printable."""
    out = []
    for byte in text.encode("utf-8") if isinstance(text, str) else text:
        char = chr(byte)
        if char in '"\\':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append("\\x%02X" % byte)
    return '"' + "".join(out) + '"'


def write_dictionary(name, words):
    unique = sorted(set(words), key=lambda w: (str(type(w)), w))
    lines = ["# %s: written by fuzz/make_inputs.py" % name] + [token(w) for w in unique]
    (FUZZ / "dicts" / (name + ".dict")).write_text("\n".join(lines) + "\n")


def source_words():
    """The registered type names (simple and full) and the serialised field names."""
    types, fields = set(), set()
    for folder in SOURCES:
        for path in (ROOT / folder).rglob("*.cpp"):
            text = path.read_text(encoding="utf-8")
            for simple, full in re.findall(r"LIPSTICK_REGISTER\(\s*([\w:]+)\s*,\s*\"([^\"]+)\"", text):
                types.add(full)
                types.add(full.split(".")[-1])
                types.add(simple.split("::")[-1])
            fields.update(re.findall(r"\.Field\(\s*\"([^\"]+)\"", text))
            fields.update(re.findall(r"TransferEnumName\(\s*\w+\s*,\s*\"([^\"]+)\"", text))
    for path in (ROOT / "platform").rglob("*.cpp"):
        # The enumeration names a file may hold ("Loop", "easeOutBack", "Trigger").
        for names in re.findall(r"std::array<std::string_view,\s*\d+>\s*\w+\{([^}]*)\}", path.read_text()):
            fields.update(re.findall(r"\"([^\"]+)\"", names))
    return types, fields


def resource_paths():
    """Every shipped resource by its path without extension."""
    paths = set()
    resources = ROOT / "assets" / "resources"
    for path in resources.rglob("*"):
        if path.is_file():
            relative = path.relative_to(resources).as_posix()
            paths.add(relative.split(".")[0])
    return paths


def json_words():
    types, fields = source_words()
    structure = ["{", "}", "[", "]", ",", ":", '":', "null", "true", "false", "\"\"", "[[[[[[[[", "]]]]]]]]",
                 "{\"a\":{\"a\":{\"a\":", "}}}", "[0,0,0]", "[0,0,0,0]", "\"#FF8000\"", "\"#FF800080\"",
                 "0", "-1", "1e38", "3e38", "-3e38", "1e-45", "2147483648", "-2147483649", "18446744073709551616",
                 "0.5", "1e309", "\"\\u0000\"", "\"\\ud800\"", "\"../\"", "\"/etc/passwd\""]
    keys = ["objects", "components", "children", "type", "id", "ref", "resource", "object", "name", "active",
            "layer", "position", "rotation", "scale", "inlineClip", "keys", "curves", "events", "length", "speed",
            "states", "transitions", "layers", "parameters", "groups", "snapshots", "values", "version"]
    words = structure + ['"%s"' % w for w in types | fields | set(keys)] + list(types | fields | set(keys))
    words += ['{"resource": "%s"}' % p for p in resource_paths()] + ['"%s"' % p for p in resource_paths()]
    words += ['{"type": "%s"' % t for t in types]
    words += ['{"resource": "fuzz/input"}', '{"ref": "a"}', '"id": "a"']
    return words


def deep(depth, leaf="{}"):
    return "[" * depth + leaf + "]" * depth


def write(target, name, text):
    folder = FUZZ / "seeds" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_text(text)


def nested_objects(depth):
    node = {"name": "leaf"}
    for level in range(depth - 1):
        node = {"name": "n%d" % level, "children": [node]}
    return node


def write_seeds():
    # A hierarchy one level past the loader's bound, and one at it.
    for depth in (64, 65):
        write("stage", "deep-%d.json" % depth, json.dumps({"objects": [nested_objects(depth)]}) + "\n")
        write("template", "deep-%d.template.json" % depth, json.dumps({"objects": [nested_objects(depth)]}) + "\n")
    # A component field holding a value nested far deeper than any field is.
    write("stage", "deep-field.json",
          '{"objects": [{"name": "a", "components": [{"type": "Text", "text": %s}]}]}\n' % deep(20000))
    # Templates that reference themselves through a component's field.
    write("template", "cycle-self.template.json",
          '{"objects": [{"name": "GameControl", "components": [{"type": "GameControl", '
          '"sample": {"resource": "fuzz/input"}, "girl": {"resource": "fuzz/input"}}]}]}\n')
    write("template", "clip-forever.template.json",
          '{"objects": [{"name": "a", "components": [{"type": "Animation", "playAutomatically": true, '
          '"clip": {"inlineClip": {"length": 3e38, "wrapMode": "Once", "curves": []}}}]}]}\n')
    # Data assets that reference themselves (the first one ended "snapshot"
    # and "demo" with a stack overflow as the game's debug settings).
    write("data_asset", "crash-cycle-self.asset.json",
          '{"type": "Brenn.Core.DebugSettings", "isEnabled": true, "moduleDatas": [{"resource": "fuzz/input"}], '
          '"editorOnlyDatas": []}\n')
    write("data_asset", "deep-list.asset.json",
          '{"type": "Brenn.Core.DebugSettings", "moduleDatas": %s}\n' % deep(20000))
    # Clips and controllers whose length or speed a routine would wait on.
    write("clip", "long-length.anim.json", '{"length": 3e38, "wrapMode": "Once", "curves": [], "events": []}\n')
    write("clip", "no-curves.anim.json", '{"wrapMode": "Once"}\n')
    write("controller", "still-state.controller.json",
          '{"parameters": [{"name": "End", "type": "Trigger"}], "layers": [{"name": "Base", "states": '
          '[{"name": "SettlementStar", "speed": 0, "length": 3e38}, {"name": "SettlementSuccessful", "speed": -1}],'
          ' "transitions": [{"from": "SettlementStar", "to": "SettlementSuccessful", "hasExitTime": true, '
          '"exitTime": 1e38}]}]}\n')
    write("mixer", "deep-groups.mixer.json", '{"groups": %s}\n' % deep(20000))
    # A placeholder with a long name overflowed the regex engine's stack; a
    # value of escapes took quadratic time.
    write("localization", "crash-long-placeholder.txt", "title = {script=" + "a" * 60000 + "}\n")
    write("localization", "long-escapes.txt", "lines = " + "\\n" * 100000 + "\nafter = {script=x}\n")
    write("localization", "long-bad-line.txt", "x" * 100000 + "\nkey = value\n")
    # A settings value nested deep crashed every start when its warning printed it.
    write("settings", "crash-deep-value.json",
          '{"version": 1, "values": {"deep": {"string": %s}, "runs": {"int": 1}}}\n' % deep(60000, ""))
    write("settings", "long-key.json",
          '{"version": 1, "values": {"%s": {"string": "%s"}, "runs": {"int": 2}}}\n' % ("k" * 50000, "v" * 50000))
    write("csv", "long-field.csv", 'a,"' + 'x""' * 50000 + '"\n' + "1,2\n" * 1000)


def main():
    (FUZZ / "dicts").mkdir(exist_ok=True)
    write_dictionary("json", json_words())
    write_dictionary("settings", ["{", "}", "[", "]", ",", ":", '"version"', '"values"', '"string"', '"int"',
                                  '"float"', '{"string": ""}', '{"int": 0}', '{"float": 0.5}', "2147483648", "1e39",
                                  "-1", "2", '"FerraLanguageSetting_SAVEKEY"', '"runs"', "[[[[[[[[", "]]]]]]]]",
                                  '{"a":{"a":{"a":', "}}}", '"\\ud800"', b"\xff"])
    write_dictionary("localization", [" = ", "{script=", "}", "{script=a}", "\\n", "\r\n", "\n", "\r", " = {script=",
                                      "English", "French", "Japanese", "Hebrew", "\u05d0", "\u3042", "\u00e9"])
    write_dictionary("csv", [",", '"', '""', '","', "\r\n", "\n", "\r", "\ufeff", "#", "int", "string",
                             "float", "bool", "[]"])
    write_dictionary("png", [b"\x89PNG\r\n\x1a\n", b"IHDR", b"IDAT", b"IEND", b"PLTE", b"tRNS", b"gAMA", b"cHRM",
                             b"sRGB", b"iCCP", b"tEXt", b"zTXt", b"iTXt", b"bKGD", b"pHYs", b"sBIT", b"sPLT",
                             b"hIST", b"tIME", b"\x00\x00\x10\x00", b"\x00\x00\x00\x0d", b"\xff\xff\xff\xff",
                             b"\x08\x06\x00\x00\x00", b"\x10\x02\x00\x00\x00", b"\x08\x03\x00\x00\x00"])
    write_dictionary("wav", [b"RIFF", b"WAVE", b"fmt ", b"data", b"LIST", b"fact", b"cue ", b"\x01\x00",
                             b"\x03\x00", b"\xfe\xff", b"\x10\x00\x00\x00", b"\x12\x00\x00\x00", b"\x28\x00\x00\x00",
                             b"\x44\xac\x00\x00", b"\x80\xbb\x00\x00", b"\xff\xff\xff\xff", b"\x00\x00\x00\x80",
                             b"\x08\x00", b"\x10\x00", b"\x18\x00", b"\x20\x00",
                             b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"])
    write_seeds()


if __name__ == "__main__":
    main()
