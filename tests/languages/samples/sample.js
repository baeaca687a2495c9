// Fetches and prints.
'use strict';

const limit = 0x10, big = 123n, ratio = 1.25e-2;

/* Multi-line
   comment */
async function show(items) {
  for (const item of items) {
    console.log(`Item ${item.name}
      costs ${item.price}`);
  }
  return items.length === 0 ? null : "done\n";
}

let $el = document.getElementById('main');
export default show;
