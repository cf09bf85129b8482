#!/usr/bin/env python3
"""How long headless Chromium takes to open and draw check's HTML report of a
long chapter: the report is written once, then opened in a fresh browser
each time, driven through the DevTools protocol on a pipe (no network, no
module beyond the standard library). Times are those of the page itself
(performance entries, from the start of the navigation): the document read
and parsed (DOMContentLoaded), loaded (load), first drawn (first contentful
paint), and the second frame after load, by then laid out and painted whole.

  bench/rapport_html.py build/release/outils/filtre-latex CHAPTER.tex [--args "--checker hunspell"] [--fois 5]
"""
import argparse
import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MESURE = """new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => {
  const n = performance.getEntriesByType('navigation')[0];
  const p = Object.fromEntries(performance.getEntriesByType('paint').map(e => [e.name, e.startTime]));
  r(JSON.stringify({dom: n.domContentLoadedEventEnd, load: n.loadEventEnd,
                    fcp: p['first-contentful-paint'], frame: performance.now(),
                    marks: document.querySelectorAll('mark').length,
                    lines: document.querySelectorAll('.l').length}));
})))"""


class Navigateur:
    """Chromium with its DevTools protocol on fds 3 (to it) and 4 (from it)."""

    def __init__(self, chromium, profil):
        vers_lui, self.ecriture = os.pipe()
        self.lecture, de_lui = os.pipe()

        def branche():  # copies first, as the pipes may be 3 or 4 themselves
            a, b = os.dup(vers_lui), os.dup(de_lui)
            os.dup2(a, 3)
            os.dup2(b, 4)

        args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--remote-debugging-pipe", "--window-size=1280,900",
                "--user-data-dir=" + profil, "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        # close_fds would close 3 and 4 after branche made them.
        self.p = subprocess.Popen(args, close_fds=False, preexec_fn=branche,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(vers_lui)
        os.close(de_lui)
        self.n, self.tampon, self.evenements = 0, b"", []

    def lis(self):
        while b"\0" not in self.tampon:
            morceau = os.read(self.lecture, 1 << 16)
            if not morceau:
                raise RuntimeError("chromium closed its pipe")
            self.tampon += morceau
        message, self.tampon = self.tampon.split(b"\0", 1)
        return json.loads(message)

    def demande(self, methode, session=None, **params):
        self.n += 1
        message = {"id": self.n, "method": methode, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.ecriture, json.dumps(message).encode() + b"\0")
        while True:
            m = self.lis()
            if m.get("id") == self.n:
                if "error" in m:
                    raise RuntimeError(m["error"])
                return m["result"]
            self.evenements.append(m)

    def attends(self, methode, session):
        while True:
            for i, m in enumerate(self.evenements):
                if m.get("method") == methode and m.get("sessionId") == session:
                    return self.evenements.pop(i)
            self.evenements.append(self.lis())

    def ferme(self):
        try:
            self.demande("Browser.close")
        except (RuntimeError, OSError):
            pass
        self.p.wait(timeout=30)


def mesure(chromium, page, dossier):
    navigateur = Navigateur(chromium, os.path.join(dossier, "profil"))
    try:
        cible = navigateur.demande("Target.createTarget", url="about:blank")["targetId"]
        session = navigateur.demande("Target.attachToTarget", targetId=cible, flatten=True)["sessionId"]
        navigateur.demande("Page.enable", session)
        debut = time.perf_counter()
        navigateur.demande("Page.navigate", session, url="file://" + page)
        navigateur.attends("Page.loadEventFired", session)
        r = navigateur.demande("Runtime.evaluate", session, expression=MESURE, awaitPromise=True, returnByValue=True)
        fin = time.perf_counter()
        valeurs = json.loads(r["result"]["value"])
        valeurs["mur"] = 1000 * (fin - debut)
        return valeurs
    finally:
        navigateur.ferme()
        shutil.rmtree(os.path.join(dossier, "profil"), ignore_errors=True)


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("programme")
    a.add_argument("chapitre")
    a.add_argument("--args", default="", help="options of check (default: its own)")
    a.add_argument("--fois", type=int, default=5)
    a.add_argument("--chromium", default=shutil.which("chromium") or shutil.which("chromium-browser"))
    o = a.parse_args()
    with tempfile.TemporaryDirectory() as dossier:
        page = os.path.join(dossier, "rapport.html")
        debut = time.perf_counter()
        with open(page, "wb") as f:
            r = subprocess.run([o.programme, "check", "--format", "html", "-q", *shlex.split(o.args), o.chapitre],
                               stdout=f, stderr=subprocess.PIPE)
        duree = time.perf_counter() - debut
        if r.returncode not in (0, 1):
            sys.exit(r.stderr.decode())
        print("%s: %.0f kB of source, report %.0f kB written in %.1f s (checking included)"
              % (os.path.basename(o.chapitre), os.path.getsize(o.chapitre) / 1e3, os.path.getsize(page) / 1e3, duree))
        fois = [mesure(o.chromium, page, dossier) for _ in range(o.fois)]
        print("%d lines, %d marked spans; ms from the start of the navigation, median of %d (min-max):"
              % (fois[0]["lines"], fois[0]["marks"], o.fois))
        for cle, nom in (("dom", "DOMContentLoaded"), ("load", "load"), ("fcp", "first contentful paint"),
                         ("frame", "second frame after load"), ("mur", "wall clock, navigate to that frame")):
            v = [f[cle] for f in fois]
            print("  %-36s %6.0f  (%.0f-%.0f)" % (nom, statistics.median(v), min(v), max(v)))


if __name__ == "__main__":
    main()
