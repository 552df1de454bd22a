#!/usr/bin/env node
// Loads an EDS file with the Eds class of the npm package "canopen" and
// reports what it read. Exits non-zero with the parser's message when the
// file cannot be loaded.
//   NODE_PATH=<folder with node_modules> node eds-parse.js FILE
'use strict';

const file = process.argv[2];
if (!file) {
    console.error('usage: eds-parse.js FILE');
    process.exit(2);
}

let Eds;
try {
    ({ Eds } = require('canopen/source/eds'));
} catch (error) {
    console.error('the npm package canopen is not installed: ' + error.message);
    process.exit(3);
}

try {
    const eds = new Eds();
    eds.load(file);
    let objects = 0;
    let subObjects = 0;
    for (const entry of eds.values()) {
        ++objects;
        if (entry.subNumber !== undefined)
            subObjects += entry.subNumber;
    }
    if (objects === 0)
        throw new Error('no object was read');
    console.log(`${file}: ${objects} objects, ${subObjects} sub-objects, `
        + `${eds.nrOfRXPDO} receive and ${eds.nrOfTXPDO} transmit PDOs`);
} catch (error) {
    console.error(`${file}: ${error.message}`);
    process.exit(1);
}
