// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// node validate.js BOM.cdx.json
//
// Validates a bill of materials by CycloneDX's own library, with its strict
// JSON validator of the document's specVersion: the format's schema with no
// property beside those it defines, every format (e-mail addresses, URIs,
// times) checked by the validators the library names (ajv, ajv-formats,
// ajv-formats-draft2019), all pinned in package-lock.json. Prints each
// error and exits 1 if there is any.
'use strict';

const fs = require('node:fs');
const { Validation } = require('@cyclonedx/cyclonedx-library');

async function main() {
  if (process.argv.length !== 3) {
    throw new Error('usage: node validate.js BOM.cdx.json');
  }
  const path = process.argv[2];
  const text = fs.readFileSync(path, 'utf8');
  const version = JSON.parse(text).specVersion;
  const errors = await new Validation.JsonStrictValidator(version).validate(text);
  if (errors !== null) {
    console.error(`${path}: not valid CycloneDX ${version}, by its strict validator:`);
    console.error(JSON.stringify(errors, null, 2));
    process.exitCode = 1;
    return;
  }
  console.log(`${path}: valid CycloneDX ${version}, by its library's strict validator`);
}

main().catch((error) => {
  console.error(String(error));
  process.exitCode = 2;
});
