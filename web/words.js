'use strict';

// The page's words: the command line's own table (sentences.js is made from
// it at build time), in the browser's language: Russian for ru*, else English.

const LANGUAGE = (navigator.language || '').toLowerCase().startsWith('ru') ? 'ru' : 'en';
const WORDS = MSGWAV_SENTENCES[LANGUAGE];

// A sentence with its pieces put in for {0}, {1}...
function say(name, ...pieces) {
  return WORDS[name].replace(/\{(\d)\}/g, (whole, i) => (i < pieces.length ? String(pieces[i]) : whole));
}

// The window's message for an engine's result, naming the input or the output.
function resultMessage(result, inputName, outputName) {
  const sentence = WORDS.results[result] ?? WORDS.results[0];
  return sentence.replace(/\{(input|output)\}/g, (whole, which) => (which === 'input' ? inputName : outputName));
}
