// Times the searches in the WebAssembly build, with SIMD and without, under node's WASI: the
// exhaustive search and the fast search of each module, medians in ms. Run it on one core:
//   taskset -c 2 node web/bench/search_bench.mjs [WEB_BUILD]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { WASI } from 'node:wasi';

const build = process.argv[2] ?? 'build/web';
for (const [name, file] of [['with SIMD', 'zemparoline_search_bench.wasm'],
  ['without SIMD', join('without-simd', 'zemparoline_search_bench.wasm')]]) {
  console.log(`${name}:`);
  const wasi = new WASI({ version: 'preview1' });
  const module = new WebAssembly.Module(readFileSync(join(build, file)));
  // wasiImport under its module name, as node 18 has no getImportObject().
  wasi.start(new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport }));
}
