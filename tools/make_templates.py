#!/usr/bin/env python3
"""Writes the picture templates as 24-bit BMP files into resources/.

Each picture is a grid of palette letters; '.' is black (0), the transparent colour of every
template. Every other colour has channels that are multiples of 8, so the masked form the engine
compares (ColourMask 0xF8F8F8) equals the colour itself, except the link underline, which is
0xFFE100 as the game draws it. Run from the repository root: python3 tools/make_templates.py
"""
import os
import struct
import sys

PALETTE = {
    '.': 0x000000,  # transparent
    'O': 0x583018,  # dark brown outline
    'o': 0x885028,  # brown
    'H': 0xF8E088,  # pale gold
    'h': 0xF0C858,  # gold
    'g': 0xD8A038,  # golden brown
    'd': 0xB87828,  # dark golden brown
    'W': 0xF8F8F8,  # white
    'w': 0xD0D8E0,  # light grey
    'L': 0x88C8F0,  # light blue
    'B': 0x2850A8,  # blue
    'b': 0x183878,  # navy
    'Y': 0xF0C040,  # yellow
    'R': 0xC83020,  # red
    'r': 0xF06048,  # light red
    'G': 0x38A840,  # green
    'e': 0x80D868,  # light green
    'P': 0x9048C0,  # purple
    'p': 0xC890E8,  # lilac
    'C': 0x40C8C8,  # cyan
    'K': 0x484848,  # dark grey (never black: black is transparent)
    'S': 0xA0A0A8,  # silver
    'N': 0xF0A0B8,  # pink
    'T': 0x706050,  # taupe
    'U': 0xFFE100,  # link underline yellow
}

# name -> (rows, description); every row has the template's width.
TEMPLATES = {
    'FlyingBootsTemplate': ([
        "WLB",
        "LBB",
        "BYB",
        "bBB",
        "RRb",
    ], "flying boots: white wing tip, blue boot with a gold buckle and a red sole"),
    'LinkUnderlineTemplate': (["U" * 21], "quest-tracker link underline, 0xFFE100 in every pixel"),
    'ButtonCornerTemplate1': ([
        "...OOOOOO",
        "..OHHHHHH",
        ".OHhhhhhh",
        "OHhhhhhhh",
        "OHhgggggg",
        "OHhgggggg",
        "Ohggddddd",
        "Ohgdddddd",
        "Ohgdddddd",
        "Ogdddoooo",
        "Ogddooooo",
        "OgdoOOOOO",
    ], "big gold button, rounded top-left corner (ButtonCornerTemplates[0])"),
    'ButtonCornerTemplate2': ([
        "BBBBBBb..",
        "LLLLLLBb.",
        "LLLLLLLBb",
        "CCCCCLLBb",
        "CCCCCCLBb",
        "BBBCCCLBb",
        "BBBBBCLBb",
        "bbBBBCLBb",
        "bbbBBCCBb",
        "bbbbBBBBb",
    ], "blue button, rounded top-right corner (ButtonCornerTemplates[1])"),
    'ButtonCornerTemplate3': ([
        ".Ke",
        "KeG",
        "KeG",
        "KGG",
        "KGW",
        "KGG",
        "KGe",
        "KeG",
        ".KK",
    ], "green button, left edge with a white glint (ButtonCornerTemplates[2])"),
    'PetParadiseIconTemplate': ([
        "NrN",
        "N.N",
        "rNr",
        "NNN",
        "NRN",
        ".N.",
    ], "pet paradise icon: a pink paw"),
    'DungeonEntryTemplate': ([
        "SKPpPpPCWCPpPpPKS",
        "KPpPCCWWWWWCCPpPK",
        "PpPCWWLLBLLWWCPpP",
        "pPCWLLBbbbBLLWCPp",
    ], "dungeon entry: top of a purple portal with a white-blue glow"),
    'PetOutTemplate': ([
        "eGGGGe",
        "GWGGWG",
        "GGRRGG",
        "eGGGGe",
    ], "pet-out button: green face with white eyes and a red mouth"),
    'SkillUpgradeTemplate': ([
        "...Y...",
        "..YeY..",
        ".GeWeG.",
        "GGeeeGG",
        "..GbG..",
    ], "skill upgrade arrow, green"),
    'SkillUpgradeTemplate2': ([
        "...W...",
        "..WYW..",
        ".YYWYY.",
        "YYhhhYY",
        "..YdY..",
    ], "skill upgrade arrow, lit (yellow): the second picture of SkillUpgradeTemplate"),
    'TopBarMarker': ([
        "OHHHHHHO",
        "HhRRRRhH",
        "hRrWWrRh",
        "hRrWKrRh",
        "HhRRRRhH",
        "OHHHHHHO",
    ], "top bar marker: gold frame around a red-white gem"),
    'EntryDialogMarker': ([
        "bbbBBbbb",
        "bLLLLLLb",
        "bLWYYWLb",
        "BLYRRYLB",
        "BLYRRYLB",
        "bLWYYWLb",
        "bLLCCLLb",
        "bCCCCCCb",
        "bbbbbbbb",
    ], "entry dialog marker: navy frame, light-blue field, red-yellow seal"),
    'ChestRewardButton': ([
        "hHHHHh",
        "gRRYRg",
        "dddddd",
    ], "chest reward button: gold bar with a red-yellow band"),
    'TowerSkillIcon': ([
        "PpPp",
        "pCWP",
        "PWCp",
        "pCWP",
        "PPpP",
    ], "tower skill icon: purple frame, cyan-white crystal"),
    'RuinsChestIcon': ([
        ".ooo.",
        "oYhYo",
        "ohhho",
        "OOYOO",
        "ogYgo",
        "ogggo",
        "odddo",
        "odRdo",
        "OOOOO",
    ], "ruins chest icon: brown chest with a gold lid and lock"),
    'PetDungeonIcon': ([
        "N.N.N",
        "NpPpN",
        "pPWPp",
        "NpPpN",
        "N.N.N",
    ], "pet dungeon icon: pink-purple flower with a white centre"),
    'BagItemButton': ([
        "KSSSSSSSSSSSSK",
        "SwWWWWWWWWWWwS",
        "SWBBWRRWGGWYWS",
        "SWbBWrRWeGWhWS",
        "SwWWWWWWWWWWwS",
        "KSSSSSSSSSSSSK",
    ], "bag item button: silver frame with four coloured item slots"),
    'NoticeMarker': ([
        "rRr",
        "rWr",
        "rWr",
        "rRr",
        "rWr",
        "RrR",
    ], "notice marker: a white exclamation mark on red"),
    'BossMarkerA': ([
        ".RRRR.",
        "RWWWWR",
        "WKWWKW",
        "WKWwKW",
        "RWWWWR",
        ".RWWR.",
        "..RR..",
    ], "boss marker A: white skull with grey eyes on red"),
    'BossMarkerB': ([
        "R.R.R",
        "RYRYR",
        "RRRRR",
        "rRYRr",
        "rrrrr",
    ], "boss marker B: red crown with yellow jewels"),
    'BossAlertRed': ([
        "Rr",
        "rR",
        "RR",
    ], "boss alert, red blink"),
    'BossAlertWhite': ([
        "..W..",
        ".WwW.",
        "WwSwW",
        ".WwW.",
        "..W..",
    ], "boss alert, white star"),
    'FillIcon': ([
        "..oOOo..",
        ".oHhhHo.",
        "oHhgghho",
        "OhgggghO",
        "OhgddghO",
        "OhgddghO",
        "OhgggghO",
        "oHhgghHo",
        ".oHhhHo.",
        "..oOOo..",
    ], "one-click fill icon (OneClickFill): a golden-brown coin"),
}

SIZES = {  # the sizes the engine expects
    'FlyingBootsTemplate': (3, 5), 'LinkUnderlineTemplate': (21, 1), 'ButtonCornerTemplate1': (9, 12),
    'ButtonCornerTemplate2': (9, 10), 'ButtonCornerTemplate3': (3, 9), 'PetParadiseIconTemplate': (3, 6),
    'DungeonEntryTemplate': (17, 4), 'PetOutTemplate': (6, 4), 'SkillUpgradeTemplate': (7, 5),
    'SkillUpgradeTemplate2': (7, 5), 'TopBarMarker': (8, 6), 'EntryDialogMarker': (8, 9),
    'ChestRewardButton': (6, 3), 'TowerSkillIcon': (4, 5), 'RuinsChestIcon': (5, 9), 'PetDungeonIcon': (5, 5),
    'BagItemButton': (14, 6), 'NoticeMarker': (3, 6), 'BossMarkerA': (6, 7), 'BossMarkerB': (5, 5),
    'BossAlertRed': (2, 3), 'BossAlertWhite': (5, 5), 'FillIcon': (8, 10),
}


def bmp24(rows):
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for ch in row:
            c = PALETTE[ch]
            line += bytes((c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF))
        line += b'\0' * (stride - len(line))
        data += line
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'resources'
    for name, (rows, _) in TEMPLATES.items():
        w, h = SIZES[name]
        assert len(rows) == h and all(len(r) == w for r in rows), name
        # the extent (box of non-transparent pixels) is the whole picture
        assert any(c != '.' for c in rows[0]) and any(c != '.' for c in rows[-1]), name
        assert any(r[0] != '.' for r in rows) and any(r[-1] != '.' for r in rows), name
        with open(os.path.join(out, name + '.bmp'), 'wb') as f:
            f.write(bmp24(rows))
    if '--readme' in sys.argv:
        for name, (rows, text) in TEMPLATES.items():
            w, h = SIZES[name]
            print(f"| {name}.bmp | {w} x {h}, {text} |")


if __name__ == '__main__':
    main()
