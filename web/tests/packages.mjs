// The npm packages of the page's tests (the drivers of the three browsers, and the audits') live
// in the build folder, never beside the sources: `tools/test web` installs them with `npm ci`
// into build/web-test-packages (or the folder that ZEMPAROLINE_TEST_PACKAGES names), from copies
// of web/package.json and web/package-lock.json. An import by name looks only in the
// node_modules folders above the importing file, and ESM ignores NODE_PATH, so the tests load
// them with `await testPackage(name)`, which resolves the name from that folder as require()
// does and gives what `await import(name)` would: an ES module's namespace, or a CommonJS
// module's exports, each by its name and all as the default (a package with both forms comes
// as CommonJS).
// Run as a program, this module prints the folder, for tools/test.
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

export const kTestPackages = resolve(process.env.ZEMPAROLINE_TEST_PACKAGES ??
  join(here, '..', '..', 'build', 'web-test-packages'));

const requireFromPackages = createRequire(join(kTestPackages, 'package.json'));

export async function testPackage(name) {
  let entry;
  try {
    entry = requireFromPackages.resolve(name);
  } catch (error) {
    throw new Error(`the npm package ${name} is not in ${kTestPackages}: ` +
      '`tools/test web` installs it', { cause: error });
  }
  let exports;
  try {
    exports = requireFromPackages(entry);
  } catch (error) {
    // An ES module that this node cannot require (at all, or with its top-level await).
    if (!['ERR_REQUIRE_ESM', 'ERR_REQUIRE_ASYNC_MODULE'].includes(error?.code)) throw error;
    return import(pathToFileURL(entry).href);
  }
  // A node that requires ES modules gives their namespace.
  if (exports?.[Symbol.toStringTag] === 'Module') return exports;
  return { ...exports, default: exports };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  console.log(kTestPackages);
}
