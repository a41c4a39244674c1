#!/usr/bin/env python3
"""Packs the web build into the playable ad: one HTML file holding the game's script, its WebAssembly and
the data the ad plays (the chosen levels, the UI they use, the end card, fonts and sounds), each gzip-
compressed and base64-encoded, unpacked in the browser by DecompressionStream.

Usage: pack.py --web DIR --out FILE [--levels IDS] [--store-url URL] [--seconds N]
The files come from the web build's own data (DIR/game.data, as DIR/game.js lists them), chosen by
files.txt beside this script. Fonts are cut to the characters the game shows when fontTools is there;
sounds become Ogg Vorbis when ffmpeg is there. A file over 5 MB is an error (the ad networks' cap).
"""
import argparse
import base64
import fnmatch
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CAP = 5 * 1024 * 1024
# Basic Latin, Latin-1 and general punctuation: every text the game and its end card show.
FONT_UNICODES = [range(0x20, 0x7F), range(0xA0, 0x100), range(0x2010, 0x2027), range(0x2030, 0x203B)]


def fail(message):
    print('playable: ' + message, file=sys.stderr)
    sys.exit(1)


def read(path, mode='rb'):
    with open(path, mode) as f:
        return f.read()


def package_files(game_js):
    """The web build's data files ({path: (start, end)}) and its size, as game.js loads them."""
    m = re.search(r'loadPackage\((\{\s*"files"\s*:.*?"remote_package_size"\s*:\s*\d+.*?\})\)', game_js, re.S)
    if not m:
        fail('game.js holds no data package list; is it the web build\'s game.js?')
    meta = json.loads(m.group(1))
    return {f['filename']: (f['start'], f['end']) for f in meta['files']}, meta['remote_package_size']


def chosen_levels(files, levels_arg):
    catalogue = json.loads(files['/assets/MiniGamesInfo.json'])
    templates = {e['levelId']: e['prefabString'] for e in catalogue['miniGameInfos']}
    if levels_arg:
        try:
            ids = [int(p) for p in levels_arg.split(',')]
        except ValueError:
            fail('--levels wants level ids like 2,3, not ' + repr(levels_arg))
    else:
        # The first two plain levels of the build's level order.
        order = json.loads(files['/assets/RemoteConfig.json']).get('LevelOrder', '') \
            if '/assets/RemoteConfig.json' in files else ''
        ids = []
        for piece in order.split(','):
            piece = piece.strip()
            if piece and ':' not in piece and piece.isdigit() and int(piece) not in ids:
                ids.append(int(piece))
        ids = ids[:2]
    unknown = [i for i in ids if i not in templates]
    if not ids or unknown:
        fail('no level ' + ', '.join(map(str, unknown)) + ' in MiniGamesInfo.json' if unknown else 'no levels')
    return ids, ['/assets/MiniGames/%s.json' % templates[i] for i in ids]


def subset_font(data):
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        return data, False
    import io
    import logging
    logging.getLogger('fontTools').setLevel(logging.ERROR)  # tables it drops (FFTM) are not needed
    font = TTFont(io.BytesIO(data))
    options = subset.Options()
    options.layout_features = ['*']
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[c for r in FONT_UNICODES for c in r])
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue(), True


def to_ogg(data, workdir):
    ffmpeg = shutil.which('ffmpeg')
    if not ffmpeg:
        return None
    src, dst = os.path.join(workdir, 'in.wav'), os.path.join(workdir, 'out.ogg')
    with open(src, 'wb') as f:
        f.write(data)
    r = subprocess.run([ffmpeg, '-hide_banner', '-loglevel', 'error', '-y', '-i', src, '-c:a', 'libvorbis',
                        '-q:a', '2', dst], stdin=subprocess.DEVNULL)
    return read(dst) if r.returncode == 0 else None


def pack(entries):
    index = json.dumps([{'path': p, 'size': len(b)} for p, b in entries]).encode()
    return struct.pack('<I', len(index)) + index + b''.join(b for _, b in entries)


def squeeze(data):
    return base64.b64encode(gzip.compress(data, 9, mtime=0)).decode('ascii')


def main():
    ap = argparse.ArgumentParser(description='Packs the web build into one playable ad HTML file.')
    ap.add_argument('--web', required=True, help='the web build folder (game.js, game.wasm, game.data)')
    ap.add_argument('--out', required=True)
    ap.add_argument('--levels', default='', help='level ids, e.g. 2,3 (default: the first two of the order)')
    ap.add_argument('--store-url', default='')
    ap.add_argument('--seconds', type=float, default=40)
    a = ap.parse_args()
    if not a.seconds > 0:
        fail('--seconds wants a number above 0')
    game_js = read(os.path.join(a.web, 'game.js'), 'r')
    wasm = read(os.path.join(a.web, 'game.wasm'))
    data = read(os.path.join(a.web, 'game.data'))
    layout, size = package_files(game_js)
    if len(data) != size:
        fail('game.data is %d bytes, game.js expects %d: rebuild the web build' % (len(data), size))
    files = {p: data[s:e] for p, (s, e) in layout.items()}

    settings = json.loads(files['/assets/Playable/PlayableSettings.json'])
    store_url = a.store_url or settings.get('storeUrl', '')
    if not re.match(r'^https?://[^\s/]', store_url, re.I) or re.search(r'[\x00-\x20\x7f]', store_url):
        fail('--store-url wants an http or https address, not ' + repr(store_url))
    ids, level_files = chosen_levels(files, a.levels)

    wanted = [l.strip() for l in read(os.path.join(HERE, 'files.txt'), 'r').splitlines()
              if l.strip() and not l.startswith('#')]
    chosen = [p for p in sorted(files) if any(fnmatch.fnmatch(p, '/assets/' + w) for w in wanted)]
    chosen += level_files
    chosen += ['/assets/%s.json' % settings['endCardTemplate'], '/assets/%s.png' % settings['gameIcon'],
               '/assets/%s.png' % settings['tutorialHand']]
    missing = [p for p in chosen if p not in files]
    if missing:
        fail('the web build has no ' + ', '.join(missing))

    entries, notes = [], []
    with tempfile.TemporaryDirectory() as work:
        for path in dict.fromkeys(chosen):
            body = files[path]
            if path.endswith('.ttf'):
                cut, done = subset_font(body)
                if done:
                    notes.append('%s cut to %d of %d bytes' % (os.path.basename(path), len(cut), len(body)))
                body = cut
            elif path.endswith('.wav'):
                ogg = to_ogg(body, work)
                if ogg and len(ogg) < len(body):
                    path, body = path[:-4] + '.ogg', ogg
            entries.append((path, body))
    if not any(n.endswith('bytes') for n in notes) and any(p.endswith('.ttf') for p, _ in entries):
        notes.append('fonts packed whole (no fontTools: apt-get install python3-fonttools)')

    config = {
        'args': ['--playable', '--playable-levels', ','.join(map(str, ids)), '--playable-seconds',
                 '%g' % a.seconds, '--store-url', store_url],
        'replaces': sorted(files),
    }
    parts = {'WASM': squeeze(wasm), 'SCRIPT': squeeze(game_js.encode()), 'DATA': squeeze(pack(entries))}
    html = read(os.path.join(HERE, 'playable.html'), 'r')
    glue = read(os.path.join(HERE, 'playable.js'), 'r')
    page = html.replace('@CONFIG@', json.dumps(config).replace('</', '<\\/'))
    for key, text in parts.items():
        page = page.replace('@%s@' % key, text)
    page = page.replace('@GLUE@', glue)
    with open(a.out, 'w') as f:
        f.write(page)

    total = os.path.getsize(a.out)
    print('playable: %s, %d bytes (%.2f MB); levels %s; store %s' % (a.out, total, total / 1048576,
                                                                      ','.join(map(str, ids)), store_url))
    print('  webassembly %8d bytes in the page (%d raw)' % (len(parts['WASM']), len(wasm)))
    print('  game script %8d bytes in the page (%d raw)' % (len(parts['SCRIPT']), len(game_js)))
    print('  data        %8d bytes in the page (%d raw, %d files)' % (len(parts['DATA']),
                                                                     sum(len(b) for _, b in entries), len(entries)))
    for path, body in sorted(entries, key=lambda e: -len(e[1])):
        print('    %8d  %s' % (len(body), path))
    print('  page, glue  %8d bytes' % (total - sum(len(t) for t in parts.values())))
    for n in notes:
        print('  ' + n)
    if total > CAP:
        os.remove(a.out)
        fail('the playable is %d bytes, over the 5 MB cap of the ad networks' % total)


if __name__ == '__main__':
    main()
