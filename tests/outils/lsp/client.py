"""A scripted LSP client for the tests of `filtre-latex lsp`: frames and
reads messages, keeps the notifications, waits with a bound."""
import json
import os
import queue
import subprocess
import threading
import time

PROGRAMME = os.environ.get("FILTRE_LATEX", "filtre-latex")


def uri(chemin):
    return "file://" + os.path.abspath(chemin)


def trame(message):
    corps = json.dumps(message).encode() if not isinstance(message, bytes) else message
    return b"Content-Length: %d\r\n\r\n" % len(corps) + corps


class Client:
    def __init__(self, racine=None, options=None, capacites=None, initialise=True, env=None):
        self.processus = subprocess.Popen([PROGRAMME, "lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE, env=env)
        self.arrivees = queue.Queue()
        self.notifications = []
        self.journal = []  # every message of window/logMessage
        self.reponses = {}
        self.lus = {}  # when the bytes of a notification's params were read, before decoding, by id(params)
        self.prochain = 1
        threading.Thread(target=self._lis, daemon=True).start()
        threading.Thread(target=self.processus.stderr.read, daemon=True).start()
        if initialise:
            params = {"processId": os.getpid(), "capabilities": capacites or {}, "initializationOptions": options}
            if racine:
                params["rootUri"] = uri(racine)
            self.resultat("initialize", params)
            self.notifie("initialized", {})

    def _lis(self):
        flux = self.processus.stdout
        while True:
            entetes = b""
            while not entetes.endswith(b"\r\n\r\n"):
                c = flux.read(1)
                if not c:
                    self.arrivees.put(None)
                    return
                entetes += c
            longueur = int(entetes.split(b"Content-Length:")[1].split(b"\r\n")[0])
            corps = flux.read(longueur)
            lu = time.monotonic()
            m = json.loads(corps)
            if isinstance(m, dict) and isinstance(m.get("params"), dict):
                self.lus[id(m["params"])] = lu
            self.arrivees.put(m)

    def ecris(self, octets):
        self.processus.stdin.write(octets)
        self.processus.stdin.flush()

    def envoie(self, message):
        self.ecris(trame(message))

    def notifie(self, methode, params):
        self.envoie({"jsonrpc": "2.0", "method": methode, "params": params})

    def demande(self, methode, params=None):
        """Sends a request; gives its id."""
        ident = self.prochain
        self.prochain += 1
        self.envoie({"jsonrpc": "2.0", "id": ident, "method": methode, "params": params or {}})
        return ident

    def _suivant(self, limite):
        m = self.arrivees.get(timeout=max(0.01, limite - time.monotonic()))
        if m is None:
            raise EOFError("the server closed its output")
        if "id" in m and "method" not in m:
            self.reponses[m["id"]] = m
        elif "id" in m:
            self.serveur_demande(m)
        else:
            self.notifications.append(m)
            if m["method"] == "window/logMessage":
                self.journal.append(m["params"]["message"])
        return m

    def serveur_demande(self, m):
        self.envoie({"jsonrpc": "2.0", "id": m["id"], "result": None})

    def reponse(self, ident, delai=30):
        limite = time.monotonic() + delai
        while ident not in self.reponses:
            self._suivant(limite)
        return self.reponses.pop(ident)

    def resultat(self, methode, params=None, delai=60):
        r = self.reponse(self.demande(methode, params), delai)
        if "error" in r:
            raise AssertionError("%s: %s" % (methode, r["error"]))
        return r["result"]

    def attends(self, predicat, delai=60):
        """The first notification not seen before for which predicat holds."""
        limite = time.monotonic() + delai
        while True:
            for i, n in enumerate(self.notifications):
                if predicat(n):
                    del self.notifications[:i + 1]
                    return n
            self._suivant(limite)

    def diagnostics(self, adresse, version=None, delai=60):
        def voulu(n):
            p = n.get("params", {})
            return (n["method"] == "textDocument/publishDiagnostics" and p["uri"] == adresse
                    and (version is None or p.get("version") == version))
        return self.attends(voulu, delai)["params"]

    def publie(self, chemin, version, delai=60, deja=None):
        """The last diagnostics of this version of chemin once it is checked (Hunspell's may come first, then
        with the grammar checkers'): the server answers a request only after the checks of the messages before
        it. With no debounce. deja: the publication of that version already read, if any."""
        self.reponse(self.demande("textDocument/codeAction", {
            "textDocument": {"uri": uri(chemin)},
            "range": {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}}}), delai)
        voulues = [i for i, n in enumerate(self.notifications) if n["method"] == "textDocument/publishDiagnostics"
                   and n["params"]["uri"] == uri(chemin) and n["params"].get("version") == version]
        if not voulues and deja:
            return deja
        if not voulues:
            raise AssertionError("no diagnostics published for version %d of %s" % (version, chemin))
        derniere = self.notifications[voulues[-1]]
        del self.notifications[:voulues[-1] + 1]
        return derniere["params"]

    def ouvre(self, chemin, texte=None, version=1):
        if texte is None:
            with open(chemin, encoding="utf-8") as f:
                texte = f.read()
        self.notifie("textDocument/didOpen", {"textDocument": {
            "uri": uri(chemin), "languageId": "latex", "version": version, "text": texte}})
        return self.publie(chemin, version)

    def change(self, chemin, version, changements):
        self.notifie("textDocument/didChange", {"textDocument": {"uri": uri(chemin), "version": version},
                                                "contentChanges": changements})

    def arrete(self, delai=30):
        self.resultat("shutdown")
        self.notifie("exit", None)
        return self.processus.wait(delai)

    def tue(self):
        if self.processus.poll() is None:
            self.processus.kill()
            self.processus.wait()
