;;; eglot.el --- `filtre-latex lsp' driven by Emacs and eglot, in batch mode -*- lexical-binding: t -*-
;; FILTRE_LATEX=… emacs --batch -l eglot.el
;; Exit status 0 when every check passed, 1 at the first that failed, 2 when
;; the watchdog fired. Batch mode runs no idle timer: the changes eglot keeps
;; for idle time are sent by hand.

(set-language-environment "UTF-8")
(package-initialize)
(require 'eglot)
(require 'cl-lib)

(defvar fl-ici (file-name-directory load-file-name))
(run-at-time 60 nil (lambda () (message "watchdog: no end after 60 s") (kill-emacs 2)))

(defun fl-verifie (condition quoi)
  (unless condition
    (message "not ok - %s" quoi)
    (kill-emacs 1))
  (message "ok - %s" quoi))

;; Every publication as the server sent it, before eglot converts it.
(defvar fl-publiees nil)
(cl-defmethod eglot-handle-notification :before
  (_serveur (_methode (eql textDocument/publishDiagnostics)) &rest params &allow-other-keys)
  (push params fl-publiees))

(defun fl-publication ()
  "The publication for the buffer's version, once it came."
  (let ((debut (float-time)) p)
    (while (and (not (setq p (cl-find eglot--versioned-identifier fl-publiees
                                      :key (lambda (x) (plist-get x :version)))))
                (< (- (float-time) debut) 20))
      (accept-process-output nil 0.01))
    (fl-verifie p (format "diagnostics published for version %s" eglot--versioned-identifier))
    (setq fl-publiees nil)
    (plist-get p :diagnostics)))

(defun fl-ligne ()
  (save-excursion (goto-char (point-min)) (forward-line 3)
                  (buffer-substring-no-properties (line-beginning-position) (line-end-position))))

(defun fl-couvre (diagnostics mot debut)
  "The one diagnostic: at UTF-16 character DEBUT of line 3, over MOT once eglot converted it."
  (fl-verifie (= (length diagnostics) 1) (format "one diagnostic, got %d" (length diagnostics)))
  (let* ((d (aref diagnostics 0))
         (r (plist-get d :range))
         (region (eglot--range-region r)))
    (fl-verifie (and (= (plist-get (plist-get r :start) :line) 3)
                     (= (plist-get (plist-get r :start) :character) debut))
                (format "UTF-16 start %d (got %S)" debut (plist-get r :start)))
    (fl-verifie (equal (buffer-substring-no-properties (car region) (cdr region)) mot)
                (format "eglot's region covers %s" mot))
    d))

(defun fl-actions (serveur d)
  (let ((actions (jsonrpc-request serveur :textDocument/codeAction
                                  (list :textDocument (eglot--TextDocumentIdentifier)
                                        :range (plist-get d :range)
                                        :context (list :diagnostics (vector d))))))
    (fl-verifie (vectorp actions) "code actions answered")
    (append actions nil)))

(defun fl-titre (actions titre)
  (cl-find titre actions :key (lambda (a) (plist-get a :title)) :test #'equal))

(let* ((dossier (file-name-as-directory (make-temp-file "filtre-latex-eglot" t)))
       (fichier (expand-file-name "editeur.tex" dossier))
       serveur d)
  (copy-file (expand-file-name "editeur.tex" fl-ici) fichier)
  (find-file fichier)
  (latex-mode)
  (setq-default eglot-workspace-configuration '(:filtre-latex (:checkers "hunspell" :debounce 0)))
  (eglot '(latex-mode) (cons 'transient dossier) 'eglot-lsp-server
         (list (or (getenv "FILTRE_LATEX") "filtre-latex") "lsp") "latex")
  (setq serveur (eglot-current-server))
  (fl-verifie (and serveur (jsonrpc-running-p serveur)) "eglot connected")

  (setq d (fl-couvre (fl-publication) "fôte" 24))
  ;; An edit before the word, after an accent and a character outside the BMP.
  (goto-char (point-min)) (forward-line 3) (insert "Très ")
  (eglot--signal-textDocument/didChange)
  (setq d (fl-couvre (fl-publication) "fôte" 29))

  ;; The replacement, applied by eglot's own code.
  (let ((remplace (fl-titre (fl-actions serveur d) "Replace with “côte”")))
    (fl-verifie remplace "a replacement is offered")
    (eglot--apply-workspace-edit (plist-get remplace :edit))
    (fl-verifie (equal (fl-ligne) "Très L'élève écrit 😀 et une côte ici.") "the text replaced"))
  (eglot--signal-textDocument/didChange)
  (fl-verifie (equal (fl-publication) []) "no diagnostic after the replacement")

  ;; Add to the word list, run by the server, which publishes again.
  (goto-char (point-min)) (forward-line 3) (end-of-line) (insert " Encore une fôte.")
  (eglot--signal-textDocument/didChange)
  (setq d (fl-couvre (fl-publication) "fôte" 50))
  (let ((c (plist-get (fl-titre (fl-actions serveur d) "Add “fôte” to the word list") :command)))
    (fl-verifie c "an action adds the word")
    (eglot-execute-command serveur (intern (plist-get c :command)) (plist-get c :arguments)))
  (fl-verifie (equal (fl-publication) []) "no diagnostic once the word is known")
  (fl-verifie (equal (with-temp-buffer
                       (insert-file-contents (expand-file-name ".filtre-latex-words.txt" dossier))
                       (buffer-string))
                     "fôte\n")
              "the word list holds the word")

  ;; jsonrpc kills the process right after `exit': only its end is checked.
  (let ((processus (jsonrpc--process serveur)) (debut (float-time)))
    (eglot-shutdown serveur)
    (while (and (process-live-p processus) (< (- (float-time) debut) 10)) (accept-process-output nil 0.01))
    (fl-verifie (not (process-live-p processus)) "the server ended"))
  (set-buffer-modified-p nil)
  (message "all passed")
  (kill-emacs 0))
