#!/usr/bin/env python3
"""Checks what names the game's keys against their one table,
src/platform/shared/key_table.h: README.md's table of controls (the keys
column), the entries of CONTROLS in the manual page
(data/swerve.6.in), web/index.html's keys line, and the keys the
page's own code knows (web/input.js: DirectionCodes, TouchKeys, the key
that plays again, endGameRun; web/touch.js: SectorKeys and the buttons'
keys). Each disagreement is named with the line to change. Reads files
only.
    python3 keys_in_one_place.py [SOURCE-DIR]   (the checkout above tests/)
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
TABLE = 'src/platform/shared/key_table.h'
errors = []


def read(path):
    try:
        with open(os.path.join(root, path), encoding='utf-8') as file:
            return file.read()
    except OSError as error:
        sys.exit('keys_in_one_place: cannot read %s: %s' % (path, error))


def fail(message):
    errors.append(message)


# ---- The table ----

STRING = r'\s*"([^"]*)"\s*'
KEY_LINE = re.compile(r'^SWERVE_KEY\(\s*(\w+)\s*,\s*(\w+)\s*,' + STRING + ',' + STRING + ',' + STRING + r'\)\s*$')
HELP_LINE = re.compile(r'^SWERVE_HELP\(\s*(\w+)\s*,\s*(\w+)\s*,' + STRING + ',' + STRING + ',' + STRING + r'\)\s*$')
DOCS = ('readme', 'manual', 'page')
SAID_BY = {'readme': "README's table", 'manual': 'the manual page', 'page': 'the keys line'}

keys, helps = [], []
for number, line in enumerate(read(TABLE).splitlines(), 1):
    if line.startswith('SWERVE_KEY('):
        match = KEY_LINE.match(line)
        if not match:
            fail('%s line %d: not SWERVE_KEY(SDL key, button, "name", "code", "help")' % (TABLE, number))
            continue
        sdl, button, name, code, help_ = match.groups()
        docs = help_.split()
        for doc in docs:
            if doc not in DOCS:
                fail('%s line %d: "%s" is none of %s' % (TABLE, number, doc, ', '.join(DOCS)))
        keys.append({'line': number, 'sdl': sdl, 'button': button, 'name': name, 'code': code, 'docs': docs})
    elif line.startswith('SWERVE_HELP('):
        match = HELP_LINE.match(line)
        if not match:
            fail('%s line %d: not SWERVE_HELP(first, last, "README", "manual", "keys line")' % (TABLE, number))
            continue
        first, last, readme, manual, page = match.groups()
        helps.append({'line': number, 'first': first, 'last': last,
                      'readme': readme, 'manual': manual, 'page': page})
if not keys:
    sys.exit('keys_in_one_place: no SWERVE_KEY line in %s' % TABLE)

for field in ('sdl', 'name', 'code'):
    seen = {}
    for key in keys:
        if key[field] in seen:
            fail('%s lines %d and %d: the same %s, %s' % (TABLE, seen[key[field]], key['line'], field, key[field]))
        seen[key[field]] = key['line']


def is_direction(button):
    return button.isdigit() and 0 <= int(button) <= 7


def help_for(key):
    for help_ in helps:
        if help_['first'] == key['button'] == help_['last']:
            return help_
        if is_direction(key['button']) and help_['first'].isdigit() and help_['last'].isdigit() and \
                int(help_['first']) <= int(key['button']) <= int(help_['last']):
            return help_
    return None


for key in keys:
    if help_for(key) is None:
        fail('%s line %d: no SWERVE_HELP line covers button %s' % (TABLE, key['line'], key['button']))
keys = [key for key in keys if help_for(key) is not None]
by_code = dict((key['code'], key) for key in keys)


def where(key):
    return '%s line %d binds %s to %s' % (TABLE, key['line'], key['name'], key['button'])


# ---- How help names a key ----

KEYPAD = re.compile(r'(?i)\bkeypad\s+(\d(?:\s*[\u2013-]\s*\d)?(?:\s*(?:,|and|or)\s*\d(?:\s*[\u2013-]\s*\d)?)*)')


def keypad_digits(text):
    digits = set()
    for match in KEYPAD.finditer(text):
        for part in re.findall(r'\d(?:\s*[\u2013-]\s*\d)?', match.group(1)):
            ends = re.findall(r'\d', part)
            digits.update(range(int(ends[0]), int(ends[-1]) + 1))
    return digits


def mentions(text, key):
    name = key['name']
    if name.endswith(' arrow'):
        return re.search(r'(?i)\barrows?\b', text) is not None
    keypad = re.match(r'Keypad (\d)$', name)
    if keypad:
        return int(keypad.group(1)) in keypad_digits(text)
    return re.search(r'(?<![A-Za-z0-9+])' + re.escape(name) + r'(?![A-Za-z0-9+])', text) is not None


def check_document(doc, path, lines, says):
    """lines: (line number, text naming keys, text saying what they do);
    says(help, what) tells whether what is what help says the button does."""
    table_digits = set(int(key['name'][-1]) for key in keys if re.match(r'Keypad \d$', key['name']))
    found = set()
    for number, text, what in lines:
        for digit in sorted(keypad_digits(text) - table_digits):
            fail('%s line %d names keypad %d, which %s has no line for' % (path, number, digit, TABLE))
        for key in keys:
            if not mentions(text, key):
                continue
            help_ = help_for(key)
            if doc not in key['docs']:
                fail('%s line %d names %s, which %s does not list for %s: add %s there or take %s out of this line'
                     % (path, number, key['name'], TABLE + ' line %d' % key['line'], doc, doc, key['name']))
            elif not says(help_, what):
                field = help_[doc]
                fail('%s line %d names %s for "%s", but %s, which %s says as "%s" (%s line %d)'
                     % (path, number, key['name'], what.strip(), where(key), SAID_BY[doc], field, TABLE, help_['line']))
            found.add(key['code'])
    for key in keys:
        if doc in key['docs'] and key['code'] not in found:
            help_ = help_for(key)
            fail('%s names %s nowhere: %s, and its "%s" line should name it (or take %s out of that table line)'
                 % (path, key['name'], where(key), help_[doc], doc))


# README.md: the table of controls, each row's keys column against its label.
readme = read('README.md').splitlines()
rows = []
header = [n for n, line in enumerate(readme) if re.match(r'^\| \| console \| keys ', line)]
if len(header) != 1:
    fail('README.md: no single table of controls starting "| | console | keys "')
else:
    for n in range(header[0] + 2, len(readme)):
        if not readme[n].startswith('|'):
            break
        cells = readme[n].split('|')
        if len(cells) < 5:
            fail('README.md line %d: a row of the table of controls with too few cells' % (n + 1))
            continue
        rows.append((n + 1, cells[3], cells[1].strip()))
    if not rows:
        fail('README.md: the table of controls has no rows')
check_document('readme', 'README.md', rows, lambda help_, what: what == help_['readme'])

# The manual page: CONTROLS' entries (.TP), each one's keys and what it says.
MANUAL = 'data/swerve.6.in'


def roff_text(line):
    line = line.replace('\\(en', '\u2013').replace('\\-', '-')
    line = re.sub(r'^\.(B|BR|I|IR|RB)\s+', '', line)
    return line.replace('"', '')


manual = read(MANUAL).splitlines()
entries = []
in_controls = False
entry = None
for n, line in enumerate(manual, 1):
    if line.startswith('.SH'):
        in_controls = line.strip() == '.SH CONTROLS'
        entry = None
        continue
    if not in_controls:
        continue
    if line.startswith('.TP'):
        entry = {'line': n + 1, 'keys': None, 'text': []}
        entries.append(entry)
    elif line.startswith('.SS') or line.startswith('.PP'):
        entry = None
    elif entry is not None:
        if entry['keys'] is None:
            entry['keys'] = roff_text(line)
        else:
            entry['text'].append(roff_text(line))
if not entries:
    fail('%s: no entries (.TP) under .SH CONTROLS' % MANUAL)
check_document('manual', MANUAL,
               [(e['line'], (e['keys'] or '') + '\n' + ' '.join(e['text']), ' '.join(e['text'])) for e in entries],
               lambda help_, what: help_['manual'] in what)

# web/index.html: the keys line, each part between the dots; the note shown
# only in full screen is not a part.
index = read('web/index.html').splitlines()
keys_lines = [n for n, line in enumerate(index, 1) if '<p id="keys">' in line]
if len(keys_lines) != 1:
    fail('web/index.html: no single line with <p id="keys">')
else:
    number = keys_lines[0]
    text = re.sub(r'<span[^>]*>.*?</span>', '', index[number - 1])
    text = re.sub(r'<[^>]+>', '', text).strip()
    parts = [part.strip() for part in text.split('\u00b7')]
    check_document('page', 'web/index.html', [(number, part, part) for part in parts],
                   lambda help_, what: help_['page'] in what)

# ---- The page's own code ----

INPUT, TOUCH = 'web/input.js', 'web/touch.js'
input_js, touch_js = read(INPUT), read(TOUCH)


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


match = re.search(r'var DirectionCodes = \[([^\]]*)\];', input_js)
if not match:
    fail('%s: no "var DirectionCodes = [...];"' % INPUT)
else:
    number = line_of(input_js, match.start())
    listed = re.findall(r"'([^']*)'", match.group(1))
    for code in listed:
        if code not in by_code or not is_direction(by_code[code]['button']):
            fail('%s line %d: DirectionCodes has %s, which steers nowhere in %s' % (INPUT, number, code, TABLE))
    for key in keys:
        if is_direction(key['button']) and key['code'] not in listed:
            fail('%s line %d: DirectionCodes lacks %s: %s' % (INPUT, number, key['code'], where(key)))

touch_keys = {}
match = re.search(r'var TouchKeys = \{(.*?)\n  \};', input_js, re.S)
if not match:
    fail('%s: no "var TouchKeys = {...};"' % INPUT)
else:
    for entry in re.finditer(r"(\w+): \{key: '([^']*)', keyCode: (\d+)\}", match.group(1)):
        number = line_of(input_js, match.start(1) + entry.start())
        touch_keys[entry.group(1)] = number
        if entry.group(1) not in by_code:
            fail('%s line %d: TouchKeys has %s, which %s does not bind' % (INPUT, number, entry.group(1), TABLE))
    if not touch_keys:
        fail('%s: TouchKeys names no key' % INPUT)

match = re.search(r"page\.state\(\) === 'ended' && event\.key === '([^']*)'", input_js)
if not match:
    fail("%s: no play again on \"page.state() === 'ended' && event.key === '...'\"" % INPUT)
else:
    key = by_code.get(match.group(1))
    if not key or key['button'] != 'ButtonNextGame':
        fail('%s line %d: %s plays again, but %s does not bind it to ButtonNextGame'
             % (INPUT, line_of(input_js, match.start()), match.group(1), TABLE))


def check_pressed(path, text, offset, code, button, what):
    number = line_of(text, offset)
    if code not in touch_keys:
        fail('%s line %d: %s presses %s, which is not in TouchKeys (%s)' % (path, number, what, code, INPUT))
    key = by_code.get(code)
    if not key:
        fail('%s line %d: %s presses %s, which %s does not bind' % (path, number, what, code, TABLE))
    elif key['button'] != button:
        fail('%s line %d: %s presses %s, but %s, not %s' % (path, number, what, code, where(key), button))


match = re.search(r'function endGameRun\(\) \{(.*?)\n  \}', input_js, re.S)
if not match or not re.search(r"pressKeyByTouch\('", match.group(1)):
    fail('%s: no endGameRun that presses a key' % INPUT)
else:
    for press in re.finditer(r"pressKeyByTouch\('([^']*)'", match.group(1)):
        check_pressed(INPUT, input_js, match.start(1) + press.start(), press.group(1), 'ButtonQuit', 'endGameRun')

# The touch controls' buttons, by the page's element: what each one does.
BUTTON_OF_ELEMENT = {'next-game': 'ButtonNextGame', 'pause': 'ButtonPause', 'end': 'ButtonQuit'}
pressed_by_buttons = list(re.finditer(r"keyButton\(document\.getElementById\('([^']*)'\), '([^']*)'\)", touch_js))
if not pressed_by_buttons:
    fail("%s: no keyButton(document.getElementById('...'), '...')" % TOUCH)
for press in pressed_by_buttons:
    element, code = press.groups()
    if element not in BUTTON_OF_ELEMENT:
        fail('%s line %d: keyButton for #%s, which this check does not know (tests/docs/keys_in_one_place.py)'
             % (TOUCH, line_of(touch_js, press.start()), element))
    else:
        check_pressed(TOUCH, touch_js, press.start(), code, BUTTON_OF_ELEMENT[element], 'the #%s button' % element)

# The steering pad: sector k, counter-clockwise from the right, steers the
# console's direction (6 + k) mod 8 (0 up, 2 left, 4 down, 6 right), with
# the one key of that direction or, between two, the keys of both.
match = re.search(r'var SectorKeys = \[(.*?)\n  \];', touch_js, re.S)
if not match:
    fail('%s: no "var SectorKeys = [...];"' % TOUCH)
else:
    number = line_of(touch_js, match.start())
    sectors = [re.findall(r"'([^']*)'", sector) for sector in re.findall(r'\[([^\[\]]*)\]', match.group(1))]
    if len(sectors) != 8:
        fail('%s line %d: SectorKeys has %d sectors, not 8' % (TOUCH, number, len(sectors)))
    for k, codes in enumerate(sectors):
        direction = (6 + k) % 8
        wanted = set([direction]) if direction % 2 == 0 else set([direction - 1, (direction + 1) % 8])
        got = set()
        for code in codes:
            if code not in touch_keys:
                fail('%s line %d: SectorKeys has %s, which is not in TouchKeys (%s)' % (TOUCH, number, code, INPUT))
            key = by_code.get(code)
            if not key or not is_direction(key['button']):
                fail('%s line %d: SectorKeys has %s, which steers nowhere in %s' % (TOUCH, number, code, TABLE))
            else:
                got.add(int(key['button']))
        if got != wanted:
            fail('%s line %d: sector %d of SectorKeys (%s) holds directions %s, not %s, as %s binds them'
                 % (TOUCH, number, k, ', '.join(codes), sorted(got), sorted(wanted), TABLE))

if errors:
    for message in errors:
        print('keys_in_one_place: ' + message, file=sys.stderr)
    sys.exit(1)
print('keys_in_one_place: the %d keys of %s agree with README.md, the manual page, the keys line, '
      'web/input.js and web/touch.js' % (len(keys), TABLE))
