"""The command line for Windows under Wine against the Linux build: the
same bytes out, the same summary and the same exit status for the same
files and arguments, both speaking Japanese (Wine runs as a Japanese
Windows, the Linux build in a Japanese locale)."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NATIVE = os.environ["IPPATSUMARU_NATIVE_CLI"]
WINDOWS = os.environ["IPPATSUMARU_WINDOWS_CLI"]
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run.sh")

# The same mixed file as the page's batch test.
with open(os.path.join(ROOT, "tests", "batch", "files", "mixed-visits.csv"), encoding="utf-8", newline="") as mixed:
    MIXED = mixed.read()


def run(program, args, data=b""):
    """Exit status, output and error of one run. Through files, not pipes:
    the services Wine starts beside the first program keep pipes open."""
    command = ([WINE_RUN, program] if program == WINDOWS else [program]) + args
    with tempfile.TemporaryFile() as stdin, tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        stdin.write(data)
        stdin.seek(0)
        status = subprocess.run(command, stdin=stdin, stdout=out, stderr=err,
                                env=dict(os.environ, LC_ALL="ja_JP.UTF-8")).returncode
        out.seek(0)
        err.seek(0)
        return status, out.read(), err.read()


def inputs():
    """Name and bytes of each file: the mixed file in both encodings, a
    thousand generated visits, refusals, hostile records, and a share of
    the fuzz corpus."""
    files = [("mixed-utf8", MIXED.encode("utf-8")),
             ("mixed-cp932", MIXED.replace("\ufeff", "").encode("cp932")),
             ("visits", subprocess.run([os.path.join(ROOT, "bench", "make-visits.sh"), "1000"],
                                       capture_output=True, check=True).stdout),
             ("no header", b"0,2\n1,1\n"),
             ("empty", b""),
             ("clashing output columns", b"status,ServiceKind,status\nold1,2,old2\n"),
             ("separators moved", b"ServiceKind,BodyCareBand,BodyCareMinutes,note,LifeSupportBand\n"
                                  b"0,8,240\x1f,n,\n0,8,240,n,\x1f\n"),
             ("lone CR and no final line end", b"ServiceKind,x\r\n0,a\rb\r\n2,c")]
    corpus = os.path.join(ROOT, "fuzz", "corpus", "fuzz_batch")
    for name in sorted(os.listdir(corpus))[::40]:
        with open(os.path.join(corpus, name), "rb") as f:
            files.append(("corpus " + name, f.read()[1:]))
    return files


class CommandLineUnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # One Wine server for every run: starting one each time costs seconds.
        run(WINDOWS, ["--version"])  # the prefix made, if it was not
        prefix = os.environ.get("WINEPREFIX", os.path.join(ROOT, "build", "windows-tests", "wine"))
        cls.server_env = dict(os.environ, WINEPREFIX=prefix)
        # Away from the test's output, which its runner waits to see closed.
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-k"], env=cls.server_env, **quiet)
        subprocess.run(["wineserver", "-p"], env=cls.server_env, **quiet)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.server_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def same(self, args, data=b""):
        native = run(NATIVE, args, data)
        windows = run(WINDOWS, args, data)
        self.assertEqual(windows[0], native[0], "exit status")
        # Its error output with it: a run whose output went missing once
        # (seen in one full run, not in seven more of this test) said nothing more.
        self.assertEqual(windows[1], native[1], "standard output; standard error: %r" % windows[2][:400])
        self.assertEqual(windows[2], native[2], "standard error")

    def test_the_batch_writes_the_same_bytes(self):
        for name, data in inputs():
            for encoding in ("utf-8", "cp932"):
                with self.subTest(file=name, encoding=encoding):
                    self.same(["batch", "--encoding", encoding], data)

    def test_searches_codes_and_the_table(self):
        for args in (["search", "--kind", "0", "--band", "2", "--two-carers", "--time-of-day", "夜間早朝の場合"],
                     ["search", "--kind", "イ．身体介護が中心", "--band", "４時間以上", "--minutes", "999"],
                     ["search", "--kind", "0", "--band", "8", "--minutes", "239"],
                     ["search", "--kind", "3"],
                     ["code", "112871"], ["table"], ["batch", "--max-record-bytes", " -5"]):
            with self.subTest(args=args):
                self.same(args)


if __name__ == "__main__":
    unittest.main(verbosity=2)
