#!/usr/bin/python3
"""The browser build played in a real browser: Debian's Chromium, headless, driven through
its DevTools protocol, on pages served from 127.0.0.1 only.

    tests/web/test_web.py --site build-web/site --desktop build/quillmoor --out build-web/test

Each picture is compared with the desktop program's headless picture of the same screen
(the same size, the same touches), within a bound. Cases:
  play       the page loads with no console error; the title is drawn; touches start a
             new game, pass character creation and the movement choice; a finger held on
             the pad walks while another presses the action button; the save reaches
             IndexedDB; after a reload, Continue brings the player back to the same tile
             (the tile as the game tells the page, Module.quillmoorPlace)
  language   a browser in French plays in French
  upright    a phone held upright starts the game sideways and asks to be turned
  turned     a phone turned upright while it plays: a tap on the letterboxed picture's
             button presses it, a tap on the black band presses nothing
  second-tab a second tab of the same browser does not play on the same save
  no-data    the page served without its data (or its program) says so on the page
  damaged-data  data cut short on the way: the game does not start, the page says why
  no-storage a browser that refuses storage plays on without saving and says so once
  write-refused  a storage that refuses writes for a while: told once, written later
  silent-storage a storage that never answers: the game starts without saving and says so
  measure    (not a test: --measure) the download, the time to the title, frame work on dinoland
Exit code 0 when every case passed, 1 otherwise; 77 (skipped) with a message when the
machine has no Chromium.
"""
import argparse
import contextlib
import gzip
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

WIDTH, HEIGHT = 844, 390
# Where a player touches at 844 x 390 (CSS pixels from the top left).
SKIP_CARD = (800, 370)    # anywhere on the studio card; no button of the title there
NEW_GAME = (422, 195)
CONTINUE = (422, 181)
START = (611, 333)        # character creation's Start
ARROW_PAD = (561, 195)    # the movement choice: the arrow pad
PAD_RIGHT = (160, 276)    # the pad's right arrow in the world
ACTION = (733, 279)       # the action button
SKIN_PLUS = (661, 104)    # character creation: the next skin colour
# The desktop's script: the same touches (its positions are from the bottom left).
DESKTOP_SCRIPT = """
wait 30
tap {sx} {sy}
wait 150
screenshot {out}/desktop-title.png
tap {ngx} {ngy}
wait 120
screenshot {out}/desktop-creation.png
tap {spx} {spy}
wait 60
screenshot {out}/desktop-creation-plus.png
tap {stx} {sty}
wait 120
screenshot {out}/desktop-movement.png
tap {apx} {apy}
wait 150
screenshot {out}/desktop-world.png
quit
"""

# A difference is bounded by its mean (0 to 255, over every channel) and the share of
# pixels where some channel differs by more than a quarter.
BOUNDS = {"title": (4.0, 0.03), "creation": (3.0, 0.02), "movement": (3.0, 0.02), "world": (6.0, 0.05)}


# The words on the title's buttons (New game, Settings, Credits).
TITLE_WORDS = ((366, 182, 476, 207), (296, 240, 408, 262), (436, 240, 548, 262))
# Around the player, below the story's words and beside the HUD's rings.
MIDDLE = (302, 150, 542, 300)


class Failure(Exception):
    pass


def difference(path_a, path_b, box=None, hide=None):
    from PIL import Image, ImageChops, ImageStat
    a = Image.open(path_a).convert("RGB")
    b = Image.open(path_b).convert("RGB")
    if a.size != b.size:
        raise Failure(f"{path_a} is {a.size[0]}x{a.size[1]} and {path_b} {b.size[0]}x{b.size[1]}")
    if hide:  # a part left out of the comparison (the same black in both)
        a.paste((0, 0, 0), hide)
        b.paste((0, 0, 0), hide)
    if box:
        a, b = a.crop(box), b.crop(box)
    diff = ImageChops.difference(a, b)
    mean = sum(ImageStat.Stat(diff).mean) / 3
    strongest = ImageChops.lighter(ImageChops.lighter(diff.getchannel(0), diff.getchannel(1)), diff.getchannel(2))
    histogram = strongest.histogram()
    share = sum(histogram[64:]) / max(1, sum(histogram))
    return mean, share


def check_close(name, shot, reference, bounds, box=None, hide=None):
    mean, share = difference(shot, reference, box, hide)
    print(f"  {name}: mean difference {mean:.2f}, pixels apart {share * 100:.2f} % (bounds {bounds[0]}, {bounds[1] * 100:.0f} %)")
    if mean > bounds[0] or share > bounds[1]:
        raise Failure(f"{name}: {shot} is too far from {reference}: mean {mean:.2f}, {share * 100:.2f} % of pixels")


def check_same(name, shot, reference, boxes):
    """Every pixel of the boxes within a quarter of the reference's: a letter that lost a
    row (the top of a T, drawn between whole pixels) shows as a few pixels far apart."""
    for box in boxes:
        _, share = difference(shot, reference, box)
        if share > 0:
            raise Failure(f"{name}: {shot} differs from {reference} in {share * 100:.2f} % of the pixels of {box}")
    print(f"  {name}: the same pixels as off screen in {len(boxes)} boxes")


def check_apart(name, shot, other, box=None, least=4.0):
    mean, _ = difference(shot, other, box)
    print(f"  {name}: mean difference {mean:.2f} (at least {least})")
    if mean < least:
        raise Failure(f"{name}: {shot} is not different from {other} (mean {mean:.2f})")


class Server:
    """scripts/web-serve on 127.0.0.1, any free port."""

    def __init__(self, root, folder):
        self.process = subprocess.Popen([sys.executable, os.path.join(root, "scripts", "web-serve"), "--address",
                                         "127.0.0.1", "--port", "0", "--quiet", folder],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        line = self.process.stdout.readline()
        if "http://" not in line:
            raise Failure(f"the web server did not start: {line.strip()}")
        self.url = line.split("http://", 1)[1].split()[0]
        self.url = "http://" + self.url.rstrip("/")

    def close(self):
        self.process.terminate()
        self.process.wait(10)


def console_errors(page):
    return [text for level, text in page.console if level in ("error", "exception", "assert", "log-error")]


def wait_started(page, timeout=30):
    if not page.wait_for("!!(window.Module && Module.quillmoorFrames > 2)", timeout):
        raise Failure(f"the game did not start within {timeout} s; console: {page.console[-10:]}")


def shown_text(page, element, timeout):
    """The text of the page's element (its "message" or "notice" box) once it shows, or ""."""
    return page.wait_for(f"(function(){{var m=document.getElementById('{element}');"
                         "return m && m.style.display==='block' ? m.textContent : ''})()", timeout)


def place(page):
    """Where the player stands, as the game tells the page: "MAP:X,Y" (None before the world)."""
    return page.evaluate("Module.quillmoorPlace || null")


def wait_place(page, timeout=15, still=0.75):
    """The player's tile once it has stayed the same for a while (a step ends on its tile)."""
    deadline = time.time() + timeout
    last, since = None, time.time()
    while time.time() < deadline:
        now = place(page)
        if now != last:
            last, since = now, time.time()
        elif now and time.time() - since >= still:
            return now
        page.pump(0.05)
    raise Failure(f"the player's place did not settle within {timeout} s (last {last})")


def shoot(page, out, name):
    path = os.path.join(out, f"browser-{name}.png")
    page.screenshot(path)
    return path


def settle(page, seconds):
    page.pump(seconds)


def reach_title(page, out, reference, timeout=20, press=None):
    """Taps the studio card away (as a player would) until the title is on the screen;
    returns the seconds it took and the picture."""
    start = time.time()
    deadline = start + timeout
    last = None
    while time.time() < deadline:
        (press or page.tap)(*SKIP_CARD)
        page.pump(0.25)
        last = shoot(page, out, "title")
        mean, share = difference(last, reference)
        if mean <= BOUNDS["title"][0] and share <= BOUNDS["title"][1]:
            return time.time() - start, last
    raise Failure(f"the title did not come within {timeout} s (last picture {last})")


@contextlib.contextmanager
def served(cdp, args, folder=None, flags=()):
    """A headless Chromium and the site (the built one, or that folder) served to it, both
    closed when the case ends, however it ends."""
    browser = cdp.Browser(args.chromium, flags=flags)
    try:
        server = Server(args.root, folder or args.site)
        try:
            yield browser, server
        finally:
            server.close()
    finally:
        browser.close()


def case_play(cdp, args, out):
    with served(cdp, args) as (browser, server):
        page = browser.page()
        page.start(WIDTH, HEIGHT)
        page.navigate(server.url + "/")
        wait_started(page)
        # No sound before the first touch (the browser allows none); sound from it on.
        audio = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        page.pump(0.5)
        before_touch = page.evaluate(audio)
        page.tap(*SKIP_CARD)
        if before_touch == "running" or not page.wait_for(f"({audio}) === 'running'", 3):
            raise Failure(f"the sound was {before_touch} before the first touch and {page.evaluate(audio)} after it")
        print(f"  sound: {before_touch} before the first touch, running after it")
        _, title = reach_title(page, out, os.path.join(out, "desktop-title.png"))
        settle(page, 1.0)
        title = shoot(page, out, "title")
        check_close("title", title, os.path.join(out, "desktop-title.png"), BOUNDS["title"])
        check_same("the words on the title's buttons", title, os.path.join(out, "desktop-title.png"), TITLE_WORDS)

        page.tap(*NEW_GAME)
        settle(page, 2.5)
        creation = shoot(page, out, "creation")
        check_close("character creation", creation, os.path.join(out, "desktop-creation.png"), BOUNDS["creation"])

        # One tap is one step: the browser's touch comes once, not also as a mouse click.
        page.tap(*SKIN_PLUS)
        settle(page, 1.0)
        plus = shoot(page, out, "creation-plus")
        check_close("one tap on the next skin", plus, os.path.join(out, "desktop-creation-plus.png"), BOUNDS["creation"])

        page.tap(*START)
        settle(page, 2.5)
        movement = shoot(page, out, "movement")
        check_close("movement choice", movement, os.path.join(out, "desktop-movement.png"), BOUNDS["movement"])

        page.tap(*ARROW_PAD)
        settle(page, 1.0)
        world = shoot(page, out, "world")
        check_close("the world", world, os.path.join(out, "desktop-world.png"), BOUNDS["world"])

        # Where the player stands, as the game tells the page ("MAP:X,Y"): pictures
        # depend on how fast the browser draws, the tile does not.
        start = wait_place(page)
        print(f"  the player starts on {start}")

        # A finger held on the pad's right arrow walks; a second finger presses the action
        # button meanwhile, and the first keeps walking.
        page.touch("touchStart", [(*PAD_RIGHT, 0)])
        if not page.wait_for(f"Module.quillmoorPlace !== {start!r}", 15):
            raise Failure(f"a finger held on the pad did not walk: still on {place(page)}")
        page.touch("touchStart", [(*PAD_RIGHT, 0), (*ACTION, 1)])
        page.pump(0.1)
        # The second finger lifts: the touches still down are listed (a touch end lifts all).
        page.touch("touchMove", [(*PAD_RIGHT, 0)])
        pressed = place(page)
        if not page.wait_for(f"Module.quillmoorPlace !== {pressed!r}", 15):
            raise Failure(f"the walk stopped when a second finger pressed the action button, on {pressed}")
        page.touch("touchEnd", [])
        walked_place = wait_place(page)  # the step under way ends on its tile
        walked = shoot(page, out, "walked")
        print(f"  walked by a held touch to {walked_place}")

        # Escape (a phone's back) with no menu open saves and ends the game; the save
        # reaches IndexedDB. Should the story's first words have opened meanwhile, the
        # first Escape closes them.
        writes = page.evaluate("Module.quillmoorSaveWrites || 0")
        ended = "document.getElementById('message').textContent.indexOf('ended') >= 0"
        for _ in range(3):
            page.key("Escape", "Escape", 27)
            if page.wait_for(ended, 1.5):
                break
        else:
            raise Failure("Escape did not end the game")
        if not page.wait_for(f"(Module.quillmoorSaveWrites || 0) > {writes}", 10, step=0.1):
            raise Failure("the save did not reach IndexedDB")
        errors = console_errors(page)
        if errors:
            raise Failure(f"console errors: {errors[:5]}")

        page.console.clear()
        page.reload()
        wait_started(page)
        # With a save the title offers Continue where New game was: wait for the card to
        # go, then continue.
        deadline = time.time() + 20
        while time.time() < deadline:
            page.tap(*SKIP_CARD)
            page.pump(0.25)
            shot = shoot(page, out, "title-continue")
            mean, share = difference(shot, title)
            if mean <= 12 and share <= 0.1:
                break
        else:
            raise Failure("the title did not come back after the reload")
        settle(page, 1.0)
        page.tap(*CONTINUE)
        if not page.wait_for(f"Module.quillmoorPlace === {walked_place!r}", 15):
            raise Failure(f"after the reload the player stands on {place(page)}, not on {walked_place}")
        settle(page, 1.0)
        after = shoot(page, out, "after-continue")
        print(f"  after the reload Continue brings the player back to {place(page)}")
        check_apart("...a picture of the world, not the title's", after, title, MIDDLE)
        errors = console_errors(page)
        if errors:
            raise Failure(f"console errors after the reload: {errors[:5]}")
        page.close()


def case_damaged_data(cdp, args, out):
    """Data that arrives cut short (a download broken off): the game does not start on
    empty files, and the page says what happened."""
    folder = tempfile.mkdtemp(prefix="qm-web-damaged-")
    try:
        for name in os.listdir(args.site):
            source = os.path.join(os.path.abspath(args.site), name)
            if name == "quillmoor.data":
                with open(source, "rb") as f, open(os.path.join(folder, name), "wb") as cut:
                    cut.write(f.read()[: os.path.getsize(source) // 2])
            else:
                os.symlink(source, os.path.join(folder, name))
        with served(cdp, args, folder) as (browser, server):
            page = browser.page()
            page.start(WIDTH, HEIGHT)
            page.navigate(server.url + "/")
            text = shown_text(page, "message", 20)
            shoot(page, out, "damaged-data")
            if not text or "arrived incomplete" not in text:
                raise Failure(f"no clear message on the page with damaged data (got {text!r})")
            if page.evaluate("!!(window.Module && Module.quillmoorFrames)"):
                raise Failure("the game runs on the incomplete data")
            print(f"  the page says: {' / '.join(text.splitlines()[:3])}")
            page.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def case_no_data(cdp, args, out):
    """The page served without one of its files says which, on the page."""
    for missing in ("quillmoor.data", "quillmoor.wasm", "quillmoor.js"):
        folder = tempfile.mkdtemp(prefix="qm-web-missing-")
        try:
            for name in os.listdir(args.site):
                if name != missing:
                    os.symlink(os.path.join(os.path.abspath(args.site), name), os.path.join(folder, name))
            with served(cdp, args, folder) as (browser, server):
                page = browser.page()
                page.start(WIDTH, HEIGHT)
                page.navigate(server.url + "/")
                text = shown_text(page, "message", 20)
                shoot(page, out, "no-" + missing.replace(".", "-"))
                if not text or missing not in text:
                    raise Failure(f"no clear message on the page without {missing} (got {text!r})")
                print(f"  without {missing} the page says: {text.splitlines()[0]}")
                page.close()
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def case_language(cdp, args, out):
    """A browser in French plays in French: the title is the desktop's in French."""
    with served(cdp, args, flags=("--lang=fr-FR", "--accept-lang=fr-FR,fr")) as (browser, server):
        page = browser.page()
        page.start(WIDTH, HEIGHT)
        page.navigate(server.url + "/")
        wait_started(page)
        print(f"  the browser's language: {page.evaluate('navigator.language')}")
        _, title = reach_title(page, out, os.path.join(out, "desktop-title-fr.png"))
        settle(page, 1.0)
        check_close("the title in French", shoot(page, out, "title-fr"), os.path.join(out, "desktop-title-fr.png"),
                    BOUNDS["title"])
        check_apart("...not in English", title, os.path.join(out, "desktop-title.png"), (280, 160, 560, 280), 2.0)
        page.close()


def case_upright(cdp, args, out):
    """A phone held upright: the game starts sideways, and the page asks to turn it."""
    with served(cdp, args) as (browser, server):
        page = browser.page()
        page.start(HEIGHT, WIDTH)
        page.navigate(server.url + "/")
        wait_started(page)
        size = page.evaluate("Module.arguments[Module.arguments.indexOf('--size') + 1]")
        hint = page.evaluate("getComputedStyle(document.getElementById('turn')).display")
        shoot(page, out, "upright")
        print(f"  upright at {HEIGHT}x{WIDTH}: the game draws at {size}; the hint to turn is {hint}")
        if size != f"{WIDTH}x{HEIGHT}" or hint != "block":
            raise Failure(f"an upright phone gets the size {size} and the hint {hint}")
        page.close()


def case_turned(cdp, args, out):
    """A phone turned upright while it plays: the picture stays landscape, letterboxed in
    the upright page, and a finger on one of its buttons presses that button; a finger on
    the black band above the picture presses nothing."""
    with served(cdp, args) as (browser, server):
        page = browser.page()
        page.start(WIDTH, HEIGHT)
        page.navigate(server.url + "/")
        wait_started(page)
        reach_title(page, out, os.path.join(out, "desktop-title.png"))
        page.start(HEIGHT, WIDTH)  # turned: the page is upright now
        if not page.wait_for(f"Module.canvas.width === {HEIGHT} && Module.canvas.height === {WIDTH}", 10):
            raise Failure("the canvas did not take the upright page's size")
        settle(page, 1.0)
        # The 844 x 390 picture scaled to the page's width, centred, black above and below.
        scale = HEIGHT / WIDTH
        top = (WIDTH - HEIGHT * scale) / 2
        picture = (0, round(top), HEIGHT, round(top + HEIGHT * scale))
        upright = shoot(page, out, "turned-title")

        def on_picture(point):
            return point[0] * scale, top + point[1] * scale

        # The band above New game: nothing there, though New game is right below it.
        page.tap(on_picture(NEW_GAME)[0], top / 2)
        settle(page, 1.5)
        band = shoot(page, out, "turned-band")
        mean, _ = difference(band, upright, picture)
        print(f"  a tap on the band above the picture: the picture changed by {mean:.2f}")
        if mean > 1.0:
            raise Failure(f"a tap on the black band changed the picture ({band} against {upright})")
        page.tap(*on_picture(NEW_GAME))
        settle(page, 2.5)
        creation = shoot(page, out, "turned-creation")
        check_apart("a tap on New game in the letterboxed picture opened character creation", creation, upright,
                    picture)
        # What came is the desktop's creation screen, small.
        from PIL import Image
        small = os.path.join(out, "turned-creation-desktop.png")
        reference = Image.open(os.path.join(out, "desktop-creation.png")).convert("RGB")
        shot = Image.open(creation).convert("RGB")
        reference.resize((picture[2] - picture[0], picture[3] - picture[1]), Image.BILINEAR).save(small)
        shot.crop(picture).save(os.path.join(out, "turned-creation-picture.png"))
        check_close("...the creation screen", os.path.join(out, "turned-creation-picture.png"), small, (12.0, 0.15))
        errors = console_errors(page)
        if errors:
            raise Failure(f"console errors: {errors[:5]}")
        page.close()


def case_second_tab(cdp, args, out):
    """A second tab of the same browser does not play on the same save: it says why."""
    with served(cdp, args) as (browser, server):
        first = browser.page()
        first.start(WIDTH, HEIGHT)
        first.navigate(server.url + "/")
        wait_started(first)
        second = browser.new_page()
        second.start(WIDTH, HEIGHT)
        second.navigate(server.url + "/")
        text = shown_text(second, "message", 10)
        shoot(second, out, "second-tab")
        if not text or "already open" not in text:
            raise Failure(f"a second tab did not say that the game is open elsewhere (got {text!r})")
        if second.evaluate("!!(window.Module && Module.quillmoorFrames)"):
            raise Failure("the second tab runs the game as well")
        print(f"  the second tab says: {text.splitlines()[0]}")
        second.close()
        first.close()


REFUSE_STORAGE = """
(function () {
  var refusing = { open: function () { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); } };
  Object.defineProperty(window, 'indexedDB', { get: function () { return refusing; }, configurable: true });
})();
"""


SILENT_STORAGE = """
(function () {
  // An IndexedDB that takes the request and never answers it.
  var silent = { open: function () { return {}; } };
  Object.defineProperty(window, 'indexedDB', { get: function () { return silent; }, configurable: true });
})();
"""


def case_silent_storage(cdp, args, out):
    """A storage that never answers: the game still starts (without saving) and says so."""
    with served(cdp, args) as (browser, server):
        page = browser.page()
        page.start(WIDTH, HEIGHT)
        page.add_script(SILENT_STORAGE)
        page.navigate(server.url + "/")
        wait_started(page, timeout=30)
        notice = page.evaluate("document.getElementById('notice').textContent")
        print(f"  the page says: {notice}")
        if "nothing is saved" not in notice:
            raise Failure(f"the page did not say that nothing is saved (got {notice!r})")
        page.close()


REFUSE_WRITES = """
(function () {
  // As a full storage does: the write's transaction is aborted.
  var put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function () {
    var request = put.apply(this, arguments);
    if (window.qmRefuseWrites) this.transaction.abort();
    return request;
  };
})();
"""


def case_write_refused(cdp, args, out):
    """A storage that refuses the writes for a while (full, say): told once, tried again,
    and written once the storage takes it."""
    with served(cdp, args) as (browser, server):
        page = browser.page()
        page.start(WIDTH, HEIGHT)
        page.add_script(REFUSE_WRITES)
        page.navigate(server.url + "/")
        wait_started(page)
        reach_title(page, out, os.path.join(out, "desktop-title.png"))
        page.evaluate("window.qmRefuseWrites = true")
        writes = page.evaluate("Module.quillmoorSaveWrites || 0")
        # A new game saves, and so do each of the next steps.
        page.tap(*NEW_GAME)
        settle(page, 2.5)
        page.tap(*SKIN_PLUS)
        settle(page, 0.5)
        page.tap(*START)
        settle(page, 1.0)
        page.wait_for("document.getElementById('notice').textContent.indexOf('refused') >= 0", 10)
        settle(page, 3.0)
        notice = page.evaluate("document.getElementById('notice').textContent")
        told = [t for _, t in page.console if "could not be written to the browser" in t]
        print(f"  while refused: told {len(told)} time(s); the page says: {notice}")
        if len(told) != 1 or "refused to store" not in notice:
            raise Failure(f"a refused write is told {len(told)} times, and the page says {notice!r}")
        if page.evaluate("Module.quillmoorSaveWrites || 0") != writes:
            raise Failure("a write counted as done while the storage refused it")
        page.evaluate("window.qmRefuseWrites = false")
        if not page.wait_for(f"(Module.quillmoorSaveWrites || 0) > {writes}", 10, step=0.2):
            raise Failure("the save was not written once the storage took it again")
        print("  written once the storage takes it again")
        errors = console_errors(page)
        if errors:
            raise Failure(f"console errors: {errors[:5]}")
        page.close()


def case_no_storage(cdp, args, out):
    with served(cdp, args) as (browser, server):
        page = browser.page()
        # A desktop browser this time: the mouse is the finger.
        page.start(WIDTH, HEIGHT, touch=False)
        page.add_script(REFUSE_STORAGE)
        page.navigate(server.url + "/")
        wait_started(page)
        notice = shown_text(page, "notice", 10)
        shoot(page, out, "no-storage")
        if not notice or "nothing is saved" not in notice:
            raise Failure(f"the page did not say that nothing is saved (got {notice!r})")
        print(f"  the page says: {notice}")
        # It plays on: the title comes, a new game starts and saves (in memory only).
        reach_title(page, out, os.path.join(out, "desktop-title.png"), press=page.click)
        page.click(*NEW_GAME)
        settle(page, 2.5)
        page.click(*SKIN_PLUS)
        settle(page, 1.0)
        check_close("one click on the next skin", shoot(page, out, "no-storage-creation-plus"),
                    os.path.join(out, "desktop-creation-plus.png"), BOUNDS["creation"])
        page.click(*START)
        settle(page, 2.5)
        check_close("creation passed without storage", shoot(page, out, "no-storage-movement"),
                    os.path.join(out, "desktop-movement.png"), BOUNDS["movement"])
        told = [t for _, t in page.console if "keeps no save" in t]
        if len(told) != 1:
            raise Failure(f"the refused storage is told {len(told)} times in the console, not once")
        errors = console_errors(page)
        if errors:
            raise Failure(f"console errors without storage: {errors[:5]}")
        page.close()


def measure(cdp, args, out):
    """Figures for the note: what the page downloads (gzip), the time to the title, and
    the frame work on dinoland."""
    total = 0
    for name in sorted(os.listdir(args.site)):
        with open(os.path.join(args.site, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 6))
        total += packed
        print(f"  {name}: {len(data) / 1048576:.2f} MiB, {packed / 1048576:.2f} MiB compressed")
    print(f"  download: {total / 1048576:.2f} MiB compressed (goal 12 MB)")
    with served(cdp, args) as (browser, server):
        page = browser.page()
        page.start(WIDTH, HEIGHT)
        opened = time.time()
        page.navigate(server.url + "/")
        wait_started(page)
        first = time.time() - opened
        # The game's first frames are drawn; then the title, the studio card tapped away.
        reach_title(page, out, os.path.join(out, "desktop-title.png"))
        print(f"  first frame {first:.2f} s after opening the page; title {time.time() - opened:.2f} s "
              f"(tapping the studio card away; goal 3 s)")
        for width, height in ((WIDTH, HEIGHT), (1280, 720)):
            page.start(width, height)
            page.navigate(server.url + "/?start=dinoland:52,40&clock=12:00")
            wait_started(page)
            page.pump(2.0)
            # The movement choice of a new save, then the world alone.
            page.tap(ARROW_PAD[0] * width // WIDTH, ARROW_PAD[1] * height // HEIGHT)
            page.pump(2.0)
            frames = page.evaluate("Module.quillmoorFrames")
            page.pump(6.0)
            shoot(page, out, f"dinoland-{width}x{height}")
            count = page.evaluate("Module.quillmoorFrames") - frames
            work = sorted(page.evaluate(f"Module.quillmoorWork.slice(-{min(count, 600)})"))
            median = statistics.median(work)
            p95 = work[int(len(work) * 0.95) - 1]
            print(f"  dinoland at {width}x{height}: {count / 6.0:.0f} frames a second; frame work over {len(work)} "
                  f"frames: median {median:.2f} ms, 95th percentile {p95:.2f} ms, most {work[-1]:.2f} ms (goal 8 ms)")
        page.close()


def desktop_pictures(args, out):
    script = os.path.join(out, "desktop.script")
    flip = lambda p: (p[0], HEIGHT - p[1])  # noqa: E731
    with open(script, "w") as f:
        f.write(DESKTOP_SCRIPT.format(out=out, sx=flip(SKIP_CARD)[0], sy=flip(SKIP_CARD)[1], ngx=NEW_GAME[0],
                                      ngy=flip(NEW_GAME)[1], spx=SKIN_PLUS[0], spy=flip(SKIN_PLUS)[1], stx=START[0], sty=flip(START)[1], apx=ARROW_PAD[0],
                                      apy=flip(ARROW_PAD)[1]))
    french = os.path.join(out, "desktop-fr.script")
    with open(french, "w") as f:
        f.write(f"wait 30\ntap {flip(SKIP_CARD)[0]} {flip(SKIP_CARD)[1]}\nwait 150\n"
                f"screenshot {out}/desktop-title-fr.png\nquit\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    for lang, path in (("en", script), ("fr", french)):
        save = tempfile.mkdtemp(prefix="qm-web-desktop-save-")
        try:
            run = subprocess.run([args.desktop, "--headless", "--size", f"{WIDTH}x{HEIGHT}", "--fixed-dt", "0.016667",
                                  "--seed", "1", "--lang", lang, "--save-dir", save, "--script", path], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
            if run.returncode != 0:
                raise Failure(f"the desktop program failed ({run.returncode}):\n{run.stdout[-2000:]}")
        finally:
            shutil.rmtree(save, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--desktop", required=True, help="the desktop program, for the reference pictures")
    parser.add_argument("--out", required=True)
    parser.add_argument("--chromium")
    parser.add_argument("--case", action="append", help="a case's name, as listed above (default: all)")
    parser.add_argument("--measure", action="store_true", help="measure instead of testing")
    args = parser.parse_args()
    args.root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    try:
        import cdp
        if importlib.util.find_spec("PIL") is None:
            raise ImportError("No module named 'PIL'")
    except ImportError as e:
        print(f"web test: skipped: {e} (Debian's python3-websocket and python3-pil, run with /usr/bin/python3)")
        return 77
    args.chromium = args.chromium or cdp.find_chromium()
    if not args.chromium:
        print("web test: skipped: no Chromium on this machine (Debian's chromium package)")
        return 77
    for name in ("index.html", "quillmoor.js", "quillmoor.wasm", "quillmoor.data"):
        if not os.path.isfile(os.path.join(args.site, name)):
            print(f"web test: {args.site} has no {name}: run make web")
            return 1
    os.makedirs(args.out, exist_ok=True)
    out = os.path.abspath(args.out)
    desktop_pictures(args, out)
    if args.measure:
        measure(cdp, args, out)
        return 0
    cases = {"play": case_play, "language": case_language, "upright": case_upright, "turned": case_turned, "second-tab": case_second_tab, "no-data": case_no_data, "damaged-data": case_damaged_data, "no-storage": case_no_storage,
             "write-refused": case_write_refused, "silent-storage": case_silent_storage}
    failed = []
    for name in args.case or list(cases):
        print(f"web test {name}:", flush=True)
        started = time.time()
        try:
            cases[name](cdp, args, out)
            print(f"web test {name}: passed in {time.time() - started:.1f} s", flush=True)
        except Exception as e:  # every case runs and reports
            failed.append(name)
            print(f"web test {name}: FAILED: {e}", flush=True)
            if not isinstance(e, Failure):
                traceback.print_exc()
    print(f"web test: pictures in {out}")
    if failed:
        print(f"web test: failed: {' '.join(failed)}")
        return 1
    print("web test: all cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
