#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The program as a Linux desktop carries it: the installed files, the identity record in the
binary and the metainfo, the hardened binary, and the Debian package.

Run with /usr/bin/python3 tests/desktop/test_desktop.py BUILD_DIR [TestClass ...]
NUPERA_BINDIR names the build's folder for programs under the prefix (bin, or games in the
Debian build). PackageTest checks the Debian package NUPERA_DEB made by scripts/package.
"""

import fnmatch
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

from PIL import Image

BUILD = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build").resolve()
BINARY = BUILD / "nupera-bench"
SOURCE = Path(__file__).resolve().parents[2]
APP_ID = "org.example.nupera_bench"
ICON_SIZES = (16, 32, 48, 64, 128, 256)

BINDIR = os.environ.get("NUPERA_BINDIR", "bin")
PROGRAM = f"{BINDIR}/nupera-bench"
# Every file an installation holds, relative to its prefix, and nothing else.
INSTALLED = {
    PROGRAM,
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    "share/icons/hicolor/scalable/apps/nupera-bench.svg",
    "share/man/man6/nupera-bench.6",
} | {f"share/icons/hicolor/{s}x{s}/apps/nupera-bench.png" for s in ICON_SIZES}

# The program file's identity record.
DESCRIPTION = "ベンチマークテスト"
PRODUCT_NAME = "ver2.0"
VERSION = "1.00"
VERSION_NUMBER = "1.0.0.0"
TRADEMARK = "ぬぺらベンチ"
LANGUAGE = "ja"
DISPLAY_NAME = "ぬぺらベンチマーク"


def in_c_locale(env=None):
    """The environment with the C locale's messages: tests read what the tools print."""
    env = dict(os.environ if env is None else env, LC_ALL="C.UTF-8")
    env.pop("LANGUAGE", None)  # gettext would still translate by it
    return env


def run(*command, env=None, **kwargs):
    return subprocess.run([str(c) for c in command], capture_output=True, text=True,
                          env=in_c_locale(env), **kwargs)


def install_into(prefix):
    result = run("cmake", "--install", BUILD, "--prefix", prefix)
    if result.returncode != 0:
        raise AssertionError(f"cmake --install failed:\n{result.stdout}{result.stderr}")


def files_under(root):
    return {str(p.relative_to(root)) for p in Path(root).rglob("*") if not p.is_dir()}


def desktop_entry(path):
    """The [Desktop Entry] group as a dict of key -> value."""
    entry, group = {}, None
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            group = line.strip("[]")
        elif "=" in line and group == "Desktop Entry":
            key, _, value = line.partition("=")
            entry[key] = value
    return entry


def package_note(binary):
    """The JSON object of the binary's freedesktop.org package-metadata note, as readelf shows it."""
    notes = run("readelf", "--notes", "--wide", binary, check=True).stdout
    found = re.search(r"Packaging Metadata: (\{.*\})", notes)
    if not found:
        raise AssertionError(f"no package-metadata note in {binary}:\n{notes}")
    return json.loads(found.group(1))


def library_search_paths(binary):
    """The RUNPATH and RPATH entries of the binary's dynamic section, as readelf shows them."""
    dynamic = run("readelf", "--dynamic", "--wide", binary, check=True).stdout
    return re.findall(r"\((?:RUNPATH|RPATH)\).*", dynamic)


def elf_machine(binary):
    """The processor an ELF file is for, as readelf names it: "Advanced Micro Devices X86-64"."""
    header = run("readelf", "--file-header", "--wide", binary, check=True).stdout
    return re.search(r"(?m)^\s*Machine:\s*(.+?)\s*$", header).group(1)


# Where the processor has control-flow protection: the first instructions a function marked as
# a landing place for indirect branches may begin with (x86's IBT; ARM's BTI, or a return
# address signed, which also lets a branch land).
BRANCH_LANDING_MARKS = {
    "Advanced Micro Devices X86-64": ("endbr64",),
    "Intel 80386": ("endbr32",),
    "AArch64": ("bti", "paciasp", "pacibsp"),
}


def global_functions(binary):
    """Each global function defined in the binary's .text -> its first instruction."""
    symbols = run("readelf", "--syms", "--wide", binary, check=True).stdout
    starts = {}
    for line in symbols.splitlines():
        fields = line.split()
        if len(fields) == 8 and fields[3:5] == ["FUNC", "GLOBAL"] and fields[6] != "UND":
            starts[int(fields[1], 16)] = fields[7].split("@")[0]
    code = run("objdump", "--disassemble", "--section=.text", "--no-show-raw-insn", binary,
               check=True).stdout
    functions = {}
    for address, first in re.findall(r"(?m)^([0-9a-f]+) <[^>]+>:\n\s*[0-9a-f]+:\s*(.+)$", code):
        if int(address, 16) in starts:
            functions[starts[int(address, 16)]] = first.strip()
    return functions


class InstalledTestCase(unittest.TestCase):
    """A class of tests on the build installed, once for the class, into a scratch prefix."""

    @classmethod
    def setUpClass(cls):
        scratch = tempfile.TemporaryDirectory(prefix="nupera-install-")
        cls.addClassCleanup(scratch.cleanup)
        cls.prefix = Path(scratch.name) / "usr"
        install_into(cls.prefix)


class InstallTest(InstalledTestCase):
    """cmake --install into a fresh prefix: each file where the standards put it, each valid."""

    def test_every_file_lands_in_its_standard_place_and_nothing_else(self):
        self.assertEqual(files_under(self.prefix), INSTALLED)
        self.assertTrue(os.access(self.prefix / PROGRAM, os.X_OK))

    def test_installed_program_looks_for_libraries_only_where_the_system_does(self):
        self.assertEqual(library_search_paths(self.prefix / PROGRAM), [])

    def test_each_theme_icon_has_the_size_its_folder_names(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                path = self.prefix / f"share/icons/hicolor/{size}x{size}/apps/nupera-bench.png"
                with Image.open(path) as icon:
                    self.assertEqual(icon.format, "PNG")
                    self.assertEqual(icon.size, (size, size))
                    self.assertIn("A", icon.convert("RGBA").getbands())
        svg = ET.parse(self.prefix / "share/icons/hicolor/scalable/apps/nupera-bench.svg")
        self.assertEqual(svg.getroot().tag, "{http://www.w3.org/2000/svg}svg")

    def test_desktop_entry_passes_desktop_file_validate(self):
        result = run("desktop-file-validate", self.prefix / f"share/applications/{APP_ID}.desktop")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout + result.stderr, "", "the validator had hints")

    def test_metainfo_passes_appstreamcli_validate(self):
        result = run("appstreamcli", "validate", "--no-net", "--pedantic",
                     self.prefix / f"share/metainfo/{APP_ID}.metainfo.xml")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_metainfo_release_carries_the_notes_from_news_in_short_lines(self):
        path = self.prefix / f"share/metainfo/{APP_ID}.metainfo.xml"
        release = ET.parse(path).getroot().find("releases/release")
        self.assertEqual(release.get("version"), VERSION)
        notes = "".join(release.find("description").itertext())
        news = (SOURCE / "NEWS").read_text(encoding="utf-8")
        self.assertIn(f"Version {VERSION}\n", news.splitlines(keepends=True)[0])
        for item in re.findall(r"(?m)^ \* (.+)$", news):
            self.assertIn(item, notes)
        long_lines = [line for line in path.read_text(encoding="utf-8").splitlines()
                      if line.isascii() and len(line) >= 80]
        self.assertEqual(long_lines, [])

    def test_desktop_entry_launches_the_installed_binary_with_the_installed_icon(self):
        entry = desktop_entry(self.prefix / f"share/applications/{APP_ID}.desktop")
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], DISPLAY_NAME)
        self.assertEqual(entry["Comment[ja]"], DESCRIPTION)
        self.assertTrue(entry["Comment"].isascii(), "the English fallback is not English")
        self.assertTrue((self.prefix / BINDIR / entry["Exec"].split()[0]).exists())
        self.assertIn(f"share/icons/hicolor/256x256/apps/{entry['Icon']}.png", INSTALLED)
        # Qt names the X11 window class after the executable.
        self.assertEqual(entry["StartupWMClass"], "nupera-bench")


class ManualTest(InstalledTestCase):
    """The installed manual page renders without a warning and says what the program does."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.page = cls.prefix / "share/man/man6/nupera-bench.6"
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        cls.rendered = run("man", "--warnings", "-l", cls.page, env=env)

    def test_renders_without_a_warning(self):
        self.assertEqual(self.rendered.returncode, 0, self.rendered.stderr)
        self.assertEqual(self.rendered.stderr, "")
        # As lintian checks it: groff's own warnings, UTF-8 input and output.
        result = run("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", self.page,
                     env=dict(os.environ, LC_ALL="C.UTF-8"))
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_covers_the_sections_a_user_looks_for(self):
        text = self.rendered.stdout
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "USAGE", "OPTIONS", "ENVIRONMENT",
                        "FONTS", "EXIT STATUS", "DIAGNOSTICS", "SEE ALSO"):
            with self.subTest(heading=heading):
                self.assertRegex(text, rf"(?m)^{heading}$")
        self.assertRegex(text, rf"(?m)^nupera-bench {re.escape(VERSION)} .*NUPERA-BENCH\(6\)$")
        for words in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY", "fonts-ipafont",
                      "ＳＴＡＲＴ", "ﾊﾞｰｼﾞｮﾝ情報", "終了", "Shift+F10", "Alt+F4"):
            with self.subTest(words=words):
                self.assertIn(words, text)

    def test_agrees_with_what_the_program_prints(self):
        text = self.rendered.stdout
        help_text = run(BINARY, "--help").stdout
        for option in re.findall(r"(?m)^  (-\w, --\w+)", help_text):
            with self.subTest(option=option):
                self.assertRegex(text, rf"(?m)^ +{option}$")
        refused = run(BINARY, "--frobnicate").stderr
        self.assertIn(refused.replace("'--frobnicate'", "'option'").strip(), text)
        for status in ("0", "1", "2"):
            self.assertRegex(text, rf"(?m)^       {status} ")


class IdentityTest(InstalledTestCase):
    """The identity record in the binary's ELF note and in the AppStream metainfo."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.metainfo = ET.parse(cls.prefix / f"share/metainfo/{APP_ID}.metainfo.xml").getroot()
        cls.installed_binary = cls.prefix / PROGRAM

    def test_binary_carries_the_whole_record_in_its_package_note(self):
        for binary in (BINARY, self.installed_binary):
            with self.subTest(binary=str(binary)):
                self.assertEqual(package_note(binary), {
                    "type": "deb",
                    "name": "nupera-bench",
                    "version": VERSION,
                    "appId": APP_ID,
                    "description": DESCRIPTION,
                    "productName": PRODUCT_NAME,
                    "versionNumber": VERSION_NUMBER,
                    "trademark": TRADEMARK,
                    "language": LANGUAGE,
                })

    def test_note_lies_in_a_note_section_and_segment(self):
        sections = run("readelf", "--section-headers", "--wide", BINARY, check=True).stdout
        self.assertRegex(sections, r"\.note\.package\s+NOTE\s")

    def test_metainfo_maps_each_field_to_its_standard_or_custom_value(self):
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        meta = self.metainfo
        self.assertEqual(meta.get("type"), "desktop-application")
        self.assertEqual(meta.findtext("id"), APP_ID)
        self.assertEqual(meta.find("launchable").text, f"{APP_ID}.desktop")
        self.assertEqual(meta.findtext("name"), DISPLAY_NAME)
        summaries = {s.get(lang): s.text for s in meta.findall("summary")}
        self.assertEqual(summaries["ja"], DESCRIPTION)
        self.assertIn(None, summaries, "no untranslated summary")
        self.assertEqual([r.get("version") for r in meta.findall("releases/release")], [VERSION])
        self.assertEqual([l.text for l in meta.findall("languages/lang")], [LANGUAGE])
        custom = {v.get("key"): v.text for v in meta.findall("custom/value")}
        self.assertEqual(custom, {
            "X-Nupera-ProductName": PRODUCT_NAME,
            "X-Nupera-Trademark": TRADEMARK,
            "X-Nupera-VersionNumber": VERSION_NUMBER,
        })


class CommandLineTest(unittest.TestCase):
    """The real binary's command line, with no display anywhere in its environment."""

    def run_without_display(self, *arguments):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        return run(BINARY, *arguments, env=env, timeout=30)

    def test_help_and_version_answer_on_standard_output(self):
        for arguments, first_line in ((["--help"], "Usage: nupera-bench [OPTION]..."),
                                      (["-h"], "Usage: nupera-bench [OPTION]..."),
                                      (["--version"], f"nupera-bench {VERSION}"),
                                      (["-v"], f"nupera-bench {VERSION}")):
            with self.subTest(arguments=arguments):
                result = self.run_without_display(*arguments)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual(result.stdout.splitlines()[0], first_line)
        self.assertIn("man 6 nupera-bench", self.run_without_display("--help").stdout)
        self.assertRegex(self.run_without_display("--version").stdout,
                         r"(?m)^Copyright \(C\) 2026 nupera-bench authors\nLicense MIT")

    def test_usage_errors_are_one_line_and_status_two(self):
        for arguments, named in ((["--frobnicate"], "unknown option '--frobnicate'"),
                                 (["extra"], "unexpected argument 'extra'"),
                                 (["-platform"], "missing value after '-platform'")):
            with self.subTest(arguments=arguments):
                result = self.run_without_display(*arguments)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr,
                                 f"nupera-bench: {named}; try 'nupera-bench --help'\n")

    def test_qt_options_reach_the_toolkit(self):
        # A platform that does not exist is refused by Qt, not by the program's own reading.
        result = self.run_without_display("-platform", "no-such-platform")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertRegex(result.stderr, r"\Anupera-bench: [^\n]+ failed: [^\n]+\n\Z")


def deb822_paragraphs(path):
    """The paragraphs of a Debian control-style file, as dicts of field -> value."""
    paragraphs, fields, name = [], {}, None
    for line in Path(path).read_text(encoding="utf-8").splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                paragraphs.append(fields)
            fields, name = {}, None
        elif line[0] in " \t":
            fields[name] += "\n" + line[1:]
        else:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    return paragraphs


class CopyrightTest(unittest.TestCase):
    """debian/copyright says what the REUSE data (headers, .reuse/dep5, LICENSES/) says."""

    @classmethod
    def setUpClass(cls):
        cls.paragraphs = deb822_paragraphs(SOURCE / "debian/copyright")
        # reuse reads every file of a tree that git does not tell it to skip: it reads a copy
        # of the source files alone, with or without git.
        scratch = tempfile.TemporaryDirectory(prefix="nupera-source-")
        cls.addClassCleanup(scratch.cleanup)
        cls.source_copy = Path(scratch.name) / "source"
        run(SOURCE / "scripts/source-tree", cls.source_copy, check=True)

    def test_each_file_has_the_licence_its_reuse_data_gives(self):
        bill = run("reuse", "--root", self.source_copy, "spdx", check=True).stdout
        reuse = dict(re.findall(r"(?m)^FileName: \./(.+)\n(?:.*\n)*?LicenseInfoInFile: (.+)$",
                                bill))
        self.assertIn("main_window/main.cpp", reuse)
        stanzas = [(p["Files"].split(), p["License"]) for p in self.paragraphs if "Files" in p]
        for path, licence in reuse.items():
            # DEP-5: the last stanza whose pattern matches wins; "*" also matches "/".
            matching = [lic for patterns, lic in stanzas
                        if any(fnmatch.fnmatchcase(path, pattern) for pattern in patterns)]
            with self.subTest(path=path):
                self.assertEqual(matching[-1:], [licence])

    def test_the_source_files_pass_reuse_lint(self):
        # As the README gives it, here in a built tree (whose build folders reuse would read).
        result = run(SOURCE / "scripts/reuse-lint")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("Congratulations!", result.stdout)

    def test_licence_texts_are_the_ones_in_licenses(self):
        texts = {p["License"].split("\n")[0]: p["License"].partition("\n")[2]
                 for p in self.paragraphs if "Files" not in p and "License" in p}
        self.assertEqual(set(texts), {path.stem for path in (SOURCE / "LICENSES").glob("*.txt")})
        for name, text in texts.items():
            with self.subTest(licence=name):
                if "/usr/share/common-licenses/" in text:
                    self.assertIn(f"/usr/share/common-licenses/{name}", text)
                    continue
                words = " ".join(line for line in text.splitlines() if line != ".").split()
                expected = (SOURCE / f"LICENSES/{name}.txt").read_text(encoding="utf-8").split()
                self.assertEqual(words, expected)

    def test_debian_control_opens_with_its_source_paragraph(self):
        # autopkgtest, given a source folder, reads the build dependencies from the lines
        # before the first empty one, comments or not.
        first = (SOURCE / "debian/control").read_text(encoding="utf-8").split("\n\n")[0]
        self.assertRegex(first, r"\ASource: nupera-bench\n")
        self.assertRegex(first, r"(?m)^Build-Depends:")

    def test_debian_package_carries_the_identity_records_name_and_version(self):
        control = deb822_paragraphs(SOURCE / "debian/control")
        self.assertEqual([p.get("Package") for p in control[1:]], ["nupera-bench"])
        first = (SOURCE / "debian/changelog").read_text(encoding="utf-8").splitlines()[0]
        self.assertRegex(first, rf"^nupera-bench \({re.escape(VERSION)}\) ")


class HardeningTest(unittest.TestCase):
    """Built as Debian builds its packages, read back from the ELF headers."""

    def readelf(self, *options):
        return run("readelf", "--wide", *options, BINARY, check=True).stdout

    def test_position_independent_executable(self):
        self.assertRegex(self.readelf("--file-header"), r"Type:\s+DYN")
        self.assertRegex(self.readelf("--dynamic"), r"FLAGS_1\).*\bPIE\b")

    def test_full_relro_with_immediate_binding(self):
        self.assertIn("GNU_RELRO", self.readelf("--program-headers"))
        self.assertRegex(self.readelf("--dynamic"), r"\(FLAGS\)\s+.*\bBIND_NOW\b")

    def test_stack_is_not_executable(self):
        stack = re.search(r"GNU_STACK(.*)", self.readelf("--program-headers"))
        self.assertIsNotNone(stack, "no GNU_STACK header: the stack would be executable")
        flags = stack.group(1).split()[-2]
        self.assertEqual(flags, "RW")

    def test_stack_protector_and_fortified_calls(self):
        symbols = self.readelf("--dyn-syms")
        self.assertIn("__stack_chk_fail", symbols)
        self.assertRegex(symbols, r"__\w+_chk\b(?<!__stack_chk_fail)")

    def test_functions_begin_where_an_indirect_branch_may_land(self):
        # Control-flow protection as the processor has it (cmake/Hardening.cmake): each of
        # the program's global functions begins with the instruction that marks a landing
        # place, bar the C library's start code, built without it.
        machine = elf_machine(BINARY)
        if machine not in BRANCH_LANDING_MARKS:
            return  # a processor with no such protection: nothing to ask of the build
        marks = BRANCH_LANDING_MARKS[machine]
        functions = global_functions(BINARY)
        self.assertGreater(len(functions), 100, "too few functions found to judge by")
        unmarked = sorted(name for name, first in functions.items()
                          if not first.startswith(marks) and name != "_start")
        self.assertEqual(unmarked, [], f"functions without {' or '.join(marks)} first")

    def test_debian_hardening_check_agrees(self):
        self.assertIsNotNone(shutil.which("hardening-check"),
                             "hardening-check is not installed (devscripts: scripts/install-deps"
                             " --test installs it)")
        # Control-flow protection (x86's IBT) is in the code (the test above), but the program
        # cannot be marked as protected: the C library's start files that every program is
        # linked with carry no mark, on Debian 12 and 13 alike, and the linker marks a program
        # only when all its parts are. Debian 13's hardening-check also asks for branch
        # protection, which is ARM's alone.
        options = ["--nocfprotection"]
        usage = run("hardening-check", "--help").stdout
        if elf_machine(BINARY) != "AArch64" and "--nobranchprotection" in usage:
            options.append("--nobranchprotection")
        result = run("hardening-check", *options, BINARY)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


# What the Debian package holds under /usr: the installation with the program in /usr/games and
# the manual compressed, and the package's documents.
PACKAGED = {path.replace(PROGRAM, "games/nupera-bench").replace(".6", ".6.gz")
            for path in INSTALLED} | {
    f"share/doc/nupera-bench/{name}"
    for name in ("changelog.gz", "copyright", "NEWS.gz", "README.md.gz")}


def package_holding(library):
    """The name of the package of this machine's architecture that holds a shared library."""
    multiarch = run("dpkg-architecture", "-qDEB_HOST_MULTIARCH", check=True).stdout.strip()
    arch = run("dpkg", "--print-architecture", check=True).stdout.strip()
    found = run("dpkg-query", "--search", f"*/{multiarch}/{library}")
    if found.returncode != 0:
        raise AssertionError(f"no package holds {library}: {found.stderr.strip()}")
    # "libqt6core6t64:amd64: /usr/lib/x86_64-linux-gnu/libQt6Core.so.6"
    packages = {package.strip() for line in found.stdout.splitlines()
                for package in line.split(": ")[0].split(",")}
    names = {package.partition(":")[0] for package in packages
             if package.partition(":")[2] in ("", arch)}
    if len(names) != 1:
        raise AssertionError(f"{library}: not one package holds it: {found.stdout}")
    return names.pop()


# The flag of each Debian architecture's branch protection, as dpkg-buildflags gives it.
BRANCH_PROTECTION_FLAGS = {
    "amd64": "-fcf-protection",
    "i386": "-fcf-protection",
    "arm64": "-mbranch-protection=standard",
}


class PackageTest(unittest.TestCase):
    """The Debian package: its fields, files and dependencies, and an install and removal."""

    @classmethod
    def setUpClass(cls):
        if "NUPERA_DEB" not in os.environ:
            raise AssertionError("NUPERA_DEB names no package (see scripts/package)")
        cls.deb = Path(os.environ["NUPERA_DEB"]).resolve()
        cls.scratch = tempfile.TemporaryDirectory(prefix="nupera-deb-")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def field(self, name):
        return run("dpkg-deb", "--field", self.deb, name, check=True).stdout.strip()

    def test_control_fields(self):
        arch = run("dpkg", "--print-architecture", check=True).stdout.strip()
        self.assertEqual(self.deb.name, f"nupera-bench_{VERSION}_{arch}.deb")
        info = run("dpkg-deb", "--info", self.deb, check=True).stdout
        for name, value in (("Package", "nupera-bench"), ("Version", VERSION),
                            ("Architecture", arch), ("Section", "games"),
                            ("Recommends", "qt6-wayland")):
            with self.subTest(field=name):
                self.assertRegex(info, rf"(?m)^ {name}: {re.escape(value)}$")
        self.assertRegex(info, r"(?m)^ Maintainer: .+ <.+@.+>$")
        description = self.field("Description").splitlines()
        self.assertGreater(len(description), 2)
        self.assertEqual([line for line in description if len(line) >= 80], [])

    def test_depends_on_the_qt_libraries_and_the_fonts(self):
        # Each library by the name of the package that holds it on this release, the machine
        # it was built on: Debian 13's 64-bit time_t renamed libqt6core6 libqt6core6t64.
        depends = {d.split()[0] for d in self.field("Depends").split(", ")}
        for library in ("libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6", "libc.so.6",
                        "libstdc++.so.6"):
            with self.subTest(library=library):
                self.assertIn(package_holding(library), depends)
        self.assertIn("fonts-ipafont-gothic", depends)

    def test_depends_on_the_qt_abi_it_was_built_against(self):
        # The Wayland frames use Qt's private platform API, which holds only within one Qt
        # release: the package depends on the ABI of the Qt it was built with (this machine's),
        # as Debian's Qt provides it from libQt6Core's package.
        arch = run("dpkg", "--print-architecture", check=True).stdout.strip()
        qt_core = package_holding("libQt6Core.so.6")
        provides = run("dpkg-query", "--show", "--showformat=${Provides}", f"{qt_core}:{arch}",
                       check=True).stdout
        abi = re.search(r"\bqt6-base(?:-private)?-abi \(= ([^)]+)\)", provides)
        self.assertIsNotNone(abi, f"{qt_core} provides no Qt ABI: {provides}")
        multiarch = run("dpkg-architecture", "-qDEB_HOST_MULTIARCH", check=True).stdout.strip()
        library = Path(f"/usr/lib/{multiarch}/libQt6Core.so.6").resolve()
        self.assertEqual(f"libQt6Core.so.{abi.group(1)}", library.name)
        self.assertIn(abi.group(0), self.field("Depends").split(", "))

    def test_holds_the_installed_files_under_usr(self):
        listing = run("dpkg-deb", "--contents", self.deb, check=True).stdout
        files = {line.split()[-1].removeprefix("./usr/") for line in listing.splitlines()
                 if not line.startswith("d")}
        self.assertEqual(files, PACKAGED)

    def test_hardening_flags_are_given_once(self):
        # The compiler records its options in the debug information (the -dbgsym package):
        # dpkg-buildflags' hardening and the build's own set must not both be there.
        debug_package = self.deb.with_name(self.deb.name.replace("nupera-bench_",
                                                                 "nupera-bench-dbgsym_"))
        unpacked = Path(self.scratch.name) / "dbgsym"
        run("dpkg-deb", "--extract", debug_package, unpacked, check=True)
        (debug_file,) = unpacked.rglob("*.debug")
        info = run("readelf", "--debug-dump=info", debug_file, check=True).stdout
        producers = set(re.findall(r"DW_AT_producer\s*:.*?: (GNU C\+\+.*)", info))
        self.assertTrue(producers, "no compilation unit of the program's own")
        # The branch protection is recorded as the compiler reads it (-fcf-protection=full).
        arch = run("dpkg", "--print-architecture", check=True).stdout.strip()
        branch = BRANCH_PROTECTION_FLAGS.get(arch)
        for producer in producers:
            options = producer.split()
            for flag in ("-fstack-protector-strong", "-fstack-clash-protection"):
                with self.subTest(producer=producer, flag=flag):
                    self.assertEqual(options.count(flag), 1)
            if branch:
                with self.subTest(producer=producer, flag=branch):
                    self.assertEqual(len([o for o in options if o.startswith(branch)]), 1)

    def test_dependencies_are_met_on_this_machine(self):
        # --reinstall: the same answer whether or not the package is installed here already.
        result = run("apt-get", "--simulate", "--reinstall", "--no-install-recommends",
                     "install", self.deb)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        installs = re.findall(r"(?m)^Inst (\S+)", result.stdout)
        self.assertEqual(installs, ["nupera-bench"], "it would need more packages")

    def test_installs_and_removes_cleanly_in_a_scratch_root(self):
        # dpkg with a root and a package database of its own: nothing on this machine changes.
        root = Path(self.scratch.name) / "root"
        admin = root / "var/lib/dpkg"
        (admin / "updates").mkdir(parents=True)
        (admin / "info").mkdir()
        (admin / "status").touch()
        dpkg = ["dpkg", f"--root={root}", "--force-not-root", "--force-depends",
                "--force-script-chrootless"]
        result = run(*dpkg, "--install", self.deb)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(files_under(root / "usr"), PACKAGED)
        self.assertEqual(package_note(root / "usr/games/nupera-bench")["version"], VERSION)
        self.assertEqual(library_search_paths(root / "usr/games/nupera-bench"), [])

        result = run(*dpkg, "--purge", "nupera-bench")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(files_under(root / "usr") if (root / "usr").exists() else set(), set())
        status = run(*dpkg, "--status", "nupera-bench").stdout
        self.assertNotIn("install ok installed", status)


if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
    from unittest_summary import run_and_sum_up

    sys.exit(run_and_sum_up("desktop"))
