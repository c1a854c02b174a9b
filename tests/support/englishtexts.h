#pragma once

// Installs the program's English catalogue in this test process, so that the texts the layers
// return read as an English user reads them: the tests that compare them do so in English, and
// zentavo-batch runs under the English locale of englishEnvironment(). False if it could not be
// loaded (the catalogue is built before the tests).
bool installEnglishTexts();
