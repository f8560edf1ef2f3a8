#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Reads the running program as a screen reader does, over the real accessibility bus.

Usage: screen_reader.py PROGRAM LIBRARY [BOOK_PART COMMENTARY_PART [SECOND_PART]]

Run inside a D-Bus session (dbus-run-session) on an X display. LIBRARY's journal must open the
chapter whose text is part <1> of BOOK_PART, a file under LIBRARY (default: the sample's
Genesis); COMMENTARY_PART holds its commentary. The walk starts at the application on the bus and
reads the chapter's text, the selected word's article, the commentary, the word count, the
search count after a search, and the save dialog's buttons; it hears the book text change when
another book tab is pressed. Given SECOND_PART, the part the second translation (the one
Tiveran.ini names) shows beside the chapter, it also presses "Параллельный перевод" and reads the
second view's verses and the drop-down that chose it. Exits 1 with the first thing a listener could
not read.
"""

import os
import re
import subprocess
import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as error:
    print(f"screen reader: {error}: scripts/install-deps.sh installs python3-gi and gir1.2-atspi-2.0",
          file=sys.stderr)
    sys.exit(1)

STEP_TIMEOUT = 30  # seconds any one thing may take to appear on a loaded machine


def fail(message):
    print(f"screen reader: {message}", file=sys.stderr)
    sys.exit(1)


def part_lines(path, label="1"):
    """The lines of one part (<label> up to the next marker) of a CP1251 module file."""
    with open(path, "rb") as file:
        lines = file.read().decode("cp1251").splitlines()
    inside, found = False, []
    for line in lines:
        if re.fullmatch(r"<[^>]*>", line.strip()):
            if inside:
                break
            inside = line.strip() == f"<{label}>"
        elif inside and line.strip():
            found.append(line.strip())
    return found


def pump(seconds=0.0):
    """Lets the bus deliver events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.05)


def eventually(what, probe):
    """probe() once it gives something true, or fail after the step timeout."""
    end = time.monotonic() + STEP_TIMEOUT
    while time.monotonic() < end:
        try:
            found = probe()
        except GLib.Error:
            found = None
        if found:
            return found
        pump(0.2)
    fail(f"{what} within {STEP_TIMEOUT}s")


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def descendants(node, depth=0):
    for child in children(node):
        yield child
        if depth < 40:
            yield from descendants(child, depth + 1)


def find(root, role, name=None, matches=None):
    """The first object below root with this role name and name (or name matching a pattern)."""
    for node in descendants(root):
        if node.get_role_name() != role:
            continue
        node_name = node.get_name()
        if name is not None and node_name != name:
            continue
        if matches is not None and not re.fullmatch(matches, node_name):
            continue
        return node
    return None


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def press(node):
    if not Atspi.Action.do_action(node, 0):
        fail(f'"{node.get_name()}" did not take its press action')


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


class Heard:
    """Events of one kind from the whole desktop, for checking what a listener heard."""

    def __init__(self, kind):
        self.events = []
        self.listener = Atspi.EventListener.new(lambda event: self.events.append((event.source, event.type)))
        self.listener.register(kind)

    def from_object(self, node):
        return any(source == node for source, _ in self.events)


def start(program, library):
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], cwd=library, env=env)

    def application():
        if process.poll() is not None:
            fail(f"the program ended with status {process.returncode}")
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app.get_process_id() == process.pid and find(app, "text", "Текст книги"):
                return app
        return None

    return process, eventually("the program on the accessibility bus", application)


def main_window_id(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^ТИВЕРАН"],
                           capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def keys(*names):
    """Types into whatever has the keyboard focus."""
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def keys_to_main_window(pid, *names):
    window = eventually("the main window on the X display", lambda: main_window_id(pid))
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False)
    keys(*names)


def read_part(view, part, where):
    """The view's text once it shows every line of the module file's part <1>."""
    expected = part_lines(part)
    if not expected:
        fail(f"no part <1> in {part}")
    text = eventually(f"the part in {where}", lambda: text_of(view) if expected[0] in text_of(view) else None)
    missing = [line for line in expected if line not in text]
    if missing:
        fail(f'{where} lacks "{missing[0]}"')
    return text


def read_chapter(app, book_part):
    book = find(app, "text", "Текст книги")
    text = read_part(book, book_part, "the book text")
    # What a reader moves through: characters, lines, the caret, a selection.
    if Atspi.Text.get_character_count(book) != len(text):
        fail("the character count differs from the text")
    if chr(Atspi.Text.get_character_at_offset(book, 0)) != text[0]:
        fail("the first character reads differently from the text")
    # Qt answers the older line query, not the string-at-offset one.
    first_line = Atspi.Text.get_text_at_offset(book, 0, Atspi.TextBoundaryType.LINE_START).content
    if not first_line.strip() or not text.startswith(first_line.rstrip("\n")):
        fail(f'the first line reads "{first_line}"')
    if Atspi.Text.get_caret_offset(book) < 0:
        fail("the book text has no caret")
    Atspi.Text.set_selection(book, 0, 0, 5)
    selected = eventually("the selection made", lambda: Atspi.Text.get_selection(book, 0))
    if (selected.start_offset, selected.end_offset) != (0, 5):
        fail(f"the selection reads {selected.start_offset}..{selected.end_offset}, not 0..5")
    return book, text


def read_article_and_word_count(app):
    words = find(app, "list", "Слова словаря")
    selected = [w for w in children(words) if w.get_state_set().contains(Atspi.StateType.SELECTED)]
    if len(selected) != 1:
        fail(f"{len(selected)} selected words in the word list")
    article = find(app, "text", "Статья словаря")
    headword = selected[0].get_name()
    eventually(f'the article of "{headword}"', lambda: text_of(article).startswith(headword))
    if len(text_of(article)) <= len(headword):
        fail("the article is only its headword")
    count = eventually("the word count in the status bar", lambda: find(app, "label", matches=r"Кол\. слов: \d+"))
    if int(count.get_name().split(": ")[1]) != words.get_child_count():
        fail(f'the status bar says "{count.get_name()}" for {words.get_child_count()} words')


def read_commentary(app, commentary_part):
    press(find(find(app, "page tab list", "Страницы левой панели"), "page tab", "Комментарии"))
    commentary = find(app, "text", "Комментарий")
    expected = part_lines(commentary_part)[0]
    eventually("the commentary on the chapter", lambda: expected in text_of(commentary))


def search_and_read_count(app):
    heard = Heard("object:property-change:accessible-name")
    press(find(find(app, "page tab list", "Страницы левой панели"), "page tab", "Поиск"))
    words = find(app, "text", "Слова для поиска")
    Atspi.EditableText.set_text_contents(words, "Бог")
    press(find(app, "push button", "Найти"))
    count = eventually("the search count in the status bar", lambda: find(app, "label", matches=r"Найд\. мест: \d+"))
    if int(count.get_name().split(": ")[1]) == 0:
        fail('the search found nothing: "' + count.get_name() + '"')
    eventually("the search count announced", lambda: heard.from_object(count))


def read_save_dialog(app, pid):
    keys_to_main_window(pid, "ctrl+s")
    dialog = eventually("the save dialog",
                        lambda: next((d for d in children(app) if d.get_role_name() == "dialog"
                                      and d.get_name() == "Сохранить как" and showing(d)), None))
    names = {(node.get_role_name(), node.get_name()) for node in descendants(dialog)}
    for wanted in [("push button", "Сохранить"), ("push button", "Отмена"), ("label", "Имя файла:"),
                   ("label", "Типы файлов:"), ("label", "Перейти к:"), ("list item", "Компьютер")]:
        if wanted not in names:
            fail(f"the save dialog has no {wanted[0]} \"{wanted[1]}\"")
    english = {name for _, name in names} & {"Save", "Cancel", "Look in:", "File name:", "Files of type:",
                                               "Computer", "Folder", "Back", "Detail View"}
    if english:
        fail(f"the save dialog speaks English: {sorted(english)}")
    keys("Escape")
    eventually("the save dialog closed", lambda: not showing(dialog))


def read_second_translation(app, second_part):
    toggle = eventually('the tool bar button "Параллельный перевод"',
                        lambda: find(app, "check box", "Параллельный перевод"))
    press(toggle)
    eventually("the tool bar button checked", lambda: toggle.get_state_set().contains(Atspi.StateType.CHECKED))
    second = eventually("the second view by its name", lambda: find(app, "text", "Текст второго перевода"))
    read_part(second, second_part, "the second view")
    # A drop-down is announced by its entry, and what it is for opens its description.
    modules = next((node for node in descendants(app) if node.get_role_name() == "combo box"
                    and node.get_description().startswith("Второй перевод")), None)
    if modules is None:
        fail('no drop-down "Второй перевод"')
    entries = [node.get_name() for node in descendants(modules) if node.get_role_name() == "list item"]
    if modules.get_name() not in entries:
        fail(f'the drop-down "Второй перевод" reads "{modules.get_name()}", none of its entries {entries}')


def hear_the_book_change(app, book, before):
    heard = Heard("object:text-changed")
    tabs = find(app, "page tab list", "Вкладки книг")
    other = next((tab for tab in children(tabs) if tab.get_role_name() == "page tab"
                  and not tab.get_state_set().contains(Atspi.StateType.SELECTED)), None)
    if other is None:
        fail("no second book tab to press")
    press(other)
    eventually("the new book text", lambda: text_of(book) != before)
    eventually("the text change announced", lambda: heard.from_object(book))


def main():
    if len(sys.argv) not in (3, 5, 6):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    program, library = sys.argv[1], sys.argv[2]
    book_part, commentary_part = sys.argv[3:5] or ["Books/bible/01.txt", "Comment/tolk/01.txt"]
    second_part = sys.argv[5] if len(sys.argv) == 6 else None
    process, app = start(program, library)
    try:
        book, text = read_chapter(app, os.path.join(library, book_part))
        read_article_and_word_count(app)
        read_commentary(app, os.path.join(library, commentary_part))
        search_and_read_count(app)
        read_save_dialog(app, process.pid)
        if second_part:
            read_second_translation(app, os.path.join(library, second_part))
        hear_the_book_change(app, book, text)
    finally:
        process.terminate()
        process.wait()


if __name__ == "__main__":
    main()
