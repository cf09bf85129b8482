// Harper worker of `filtre-latex check`: JSON lines on standard input and
// output, one request a line, one answer a line.
//
//   node harper_worker.mjs FOLDER DIALECT
//
// FOLDER holds node_modules/harper.js (installed by `npm ci`); DIALECT is
// American, British, Australian, Canadian or Indian.
//
//   {"text": PARAGRAPH}  ->  {"findings": [{"start", "end", "rule", "message", "suggestions", "word"?}]}
//
// Offsets are UTF-16 code units within the paragraph, as harper.js gives
// them. The first line written is {"ready": true} once Harper is loaded, or
// {"error": MESSAGE}.
//
// The slim binary, one WebAssembly instance: harper.js's default one loads
// the slim one beside it, some 60 MB more for the same findings.
import { createInterface } from 'node:readline';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

function envoie(objet) {
  process.stdout.write(JSON.stringify(objet) + '\n');
}

async function charge(dossier, dialecte) {
  const racine = join(dossier, 'node_modules', 'harper.js', 'dist');
  let harper, slimBinary;
  try {
    harper = await import(pathToFileURL(join(racine, 'index.js')).href);
    ({ slimBinary } = await import(pathToFileURL(join(racine, 'slimBinary.js')).href));
  } catch (e) {
    throw new Error(`cannot load harper.js from ${dossier} (${e.message}); install it with npm ci in that folder`);
  }
  if (!(dialecte in harper.Dialect)) throw new Error(`unknown English dialect ${dialecte}`);
  const linter = new harper.LocalLinter({ binary: slimBinary, dialect: harper.Dialect[dialecte] });
  await linter.setup();
  return linter;
}

async function verifie(linter, texte) {
  const constatations = [];
  for (const lint of await linter.lint(texte, { language: 'plaintext' })) {
    const etendue = lint.span();
    const c = {
      start: etendue.start, end: etendue.end, rule: lint.lint_kind(), message: lint.message(),
      suggestions: lint.suggestions().map((s) => s.get_replacement_text()),
    };
    if (c.rule === 'Spelling') c.word = lint.get_problem_text();
    constatations.push(c);
  }
  return constatations;
}

async function main() {
  const [dossier, dialecte] = process.argv.slice(2);
  let linter;
  try {
    linter = await charge(dossier, dialecte);
  } catch (e) {
    envoie({ error: e.message });
    return 3;
  }
  envoie({ ready: true });
  for await (const ligne of createInterface({ input: process.stdin, crlfDelay: Infinity })) {
    const requete = JSON.parse(ligne);
    envoie({ findings: await verifie(linter, requete.text) });
  }
  return 0;
}

process.exitCode = await main();
