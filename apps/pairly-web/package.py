#!/usr/bin/env python3
"""Makes the web build's page folder from the module emscripten linked.

Every file the page loads gets a content-hashed name (name.<hash>.ext, so that the server can
let browsers keep it for good), with .br and .gz beside it when it compresses; index.html
(and the service worker, sw.js) keeps its name and lists the rest (its manifest: pictures and sounds by resource path). The
pictures are the asset generator's WebP (assetgen --format webp).
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

COMPRESSED = {'.js', '.wasm', '.data', '.json', '.html', '.css', '.ttf', '.wav', '.svg'}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + '.tmp'
    with open(temporary, 'wb') as out:
        out.write(data)
    os.replace(temporary, path)


def precompress(path, data):
    """.br and .gz beside `path` when they are smaller than the file itself."""
    if os.path.splitext(path)[1] not in COMPRESSED:
        return
    zipped = gzip.compress(data, compresslevel=9, mtime=0)
    if len(zipped) < len(data):
        write(path + '.gz', zipped)
    brotli = subprocess.run(['brotli', '-c', '-q', '11', '-'], input=data, stdout=subprocess.PIPE, check=True).stdout
    if len(brotli) < len(data):
        write(path + '.br', brotli)


class Page:
    def __init__(self, out):
        self.out = out
        self.sizes = {}

    def add(self, relative, data):
        """Writes `data` under a hashed form of `relative`; gives the name the page uses."""
        stem, ext = os.path.splitext(relative)
        name = '%s.%s%s' % (stem, digest(data), ext)
        path = os.path.join(self.out, name)
        if not os.path.exists(path):
            write(path, data)
            precompress(path, data)
        self.sizes[name] = len(data)
        return name


def is_opaque_webp(data):
    """A lossy WebP without an alpha channel: its first chunk is plain 'VP8 ', not 'VP8X'."""
    return data[:4] == b'RIFF' and data[8:12] == b'WEBP' and data[12:16] == b'VP8 '


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--module', required=True)
    parser.add_argument('--generated', required=True)
    parser.add_argument('--fonts', required=True)
    parser.add_argument('--page', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()

    # A fresh folder each time: no file of an older build is left to be served.
    staging = args.out + '.new'
    shutil.rmtree(staging, ignore_errors=True)
    page = Page(staging)

    images_root = os.path.join(args.generated, 'images')
    images = {}
    for folder, _, files in sorted(os.walk(images_root)):
        for name in sorted(files):
            if not name.endswith('.webp'):
                continue
            path = os.path.join(folder, name)
            with open(path, 'rb') as f:
                data = f.read()
            resource = os.path.relpath(path, images_root)[:-len('.webp')]
            entry = {'url': page.add('images/' + resource + '.webp', data)}
            if is_opaque_webp(data):
                entry['opaque'] = 1
            images[resource] = entry

    sounds = {}
    sounds_root = os.path.join(args.generated, 'sounds')
    for folder, _, files in os.walk(sounds_root):
        for name in sorted(files):
            if name.endswith('.wav'):
                path = os.path.join(folder, name)
                with open(path, 'rb') as f:
                    resource = os.path.relpath(path, sounds_root)[:-len('.wav')]
                    sounds[resource] = {'url': page.add('sounds/' + resource + '.wav', f.read())}

    def add_file(path, relative):
        with open(path, 'rb') as f:
            return page.add(relative, f.read())

    fonts = {'regular': add_file(os.path.join(args.fonts, 'DejaVuSans.ttf'), 'fonts/DejaVuSans.ttf'),
             'bold': add_file(os.path.join(args.fonts, 'DejaVuSans-Bold.ttf'), 'fonts/DejaVuSans-Bold.ttf')}
    module = {'js': add_file(os.path.join(args.module, 'pairly-web.js'), 'pairly-web.js'),
              'wasm': add_file(os.path.join(args.module, 'pairly-web.wasm'), 'pairly-web.wasm'),
              'worker': add_file(os.path.join(args.module, 'pairly-web.worker.js'), 'pairly-web.worker.js'),
              'data': add_file(os.path.join(args.module, 'pairly-web.data'), 'pairly-web.data')}
    loader = add_file(os.path.join(args.page, 'pairly.js'), 'pairly.js')
    style = add_file(os.path.join(args.page, 'pairly.css'), 'pairly.css')
    icon = images.get('icon_large', {}).get('url', '')

    manifest = {'module': module, 'fonts': fonts, 'images': images, 'sounds': sounds}
    with open(os.path.join(args.page, 'index.html'), encoding='utf-8') as f:
        html = f.read()
    # The manifest is data, not script: the page's Content-Security-Policy needs no inline script.
    html = (html.replace('@MANIFEST@', json.dumps(manifest, separators=(',', ':')).replace('</', '<\\/'))
                .replace('@LOADER@', loader).replace('@STYLE@', style).replace('@ICON@', icon))
    data = html.encode('utf-8')
    # index.html and sw.js keep their names from build to build: no .br or .gz beside them, which
    # a copy of a newer page over an older one could leave stale (an old page naming files gone).
    write(os.path.join(staging, 'index.html'), data)
    # The service worker keeps its name: the browser finds it again by it.
    with open(os.path.join(args.page, 'sw.js'), 'rb') as f:
        worker = f.read()
    write(os.path.join(staging, 'sw.js'), worker)

    shutil.rmtree(args.out, ignore_errors=True)
    os.replace(staging, args.out)
    total = sum(page.sizes.values()) + len(data)
    print('page: %d files, %.1f MB before compression, in %s' % (len(page.sizes) + 1, total / 1e6, args.out))
    return 0


if __name__ == '__main__':
    sys.exit(main())
