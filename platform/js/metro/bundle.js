// Bundles a React Native app for this platform: bundle.js ENTRY OUTFILE [--dev] [--no-minify]
// [--cache-dir DIR]. Writes OUTFILE, its source map OUTFILE.map and the app's image assets
// beside it; nothing is written when the build fails. Without --dev the bundle is a
// production one (__DEV__ false, minified). Exit status: 0 done, 1 the build failed, 2 bad
// usage.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {stripVTControlCharacters} = require('node:util');
const {makeConfig, projectRequire, projectNodeModules} = require('./config');

const usage = 'usage: scripts/bundle ENTRY OUTFILE [--dev] [--no-minify] [--cache-dir DIR]';

class UsageError extends Error {}

function parseArguments(argv) {
  const options = {dev: false, minify: undefined, cacheDir: path.join(projectNodeModules, '.cache', 'metro')};
  const files = [];
  for (let i = 0; i < argv.length; ++i) {
    const argument = argv[i];
    if (argument === '--dev') {
      options.dev = true;
    } else if (argument === '--no-minify') {
      options.minify = false;
    } else if (argument === '--cache-dir' && i + 1 < argv.length) {
      options.cacheDir = path.resolve(argv[++i]);
    } else if (argument === '--help' || argument === '-h') {
      process.stdout.write(`${usage}\n`);
      process.exit(0);
    } else if (argument.startsWith('-')) {
      throw new UsageError(`unknown option ${argument}`);
    } else {
      files.push(argument);
    }
  }
  if (files.length !== 2) {
    throw new UsageError('an entry and an output file are needed');
  }
  options.entry = path.resolve(files[0]);
  options.outFile = path.resolve(files[1]);
  options.minify ??= !options.dev;
  if (!fs.existsSync(options.entry)) {
    throw new UsageError(`there is no entry ${files[0]}`);
  }
  return options;
}

// Where the generic asset resolver looks for an asset beside a bundle read from a file.
function assetPath(asset, scale) {
  const suffix = scale === 1 ? '' : `@${scale}x`;
  const folder = asset.httpServerLocation.slice(1).replace(/\.\.\//g, '_');
  return path.join(folder, `${asset.name}${suffix}.${asset.type}`);
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const Metro = projectRequire('metro');
  const result = await Metro.runBuild(makeConfig(options), {
    entry: options.entry,
    dev: options.dev,
    minify: options.minify,
    platform: 'windows',
    assets: true,
    sourceMap: true,
    sourceMapUrl: `${path.basename(options.outFile)}.map`,
  });
  // The map names the app's files where they are, so that a stack mapped through it
  // leads a developer to them wherever the bundle is copied.
  const outFolder = path.dirname(options.outFile);
  fs.mkdirSync(outFolder, {recursive: true});
  fs.writeFileSync(`${options.outFile}.map`, result.map);
  fs.writeFileSync(options.outFile, result.code);
  for (const asset of result.assets ?? []) {
    asset.scales.forEach((scale, index) => {
      const target = path.join(outFolder, assetPath(asset, scale));
      fs.mkdirSync(path.dirname(target), {recursive: true});
      fs.copyFileSync(asset.files[index], target);
    });
  }
}

main().then(
  () => process.exit(0),
  (error) => {
    const usageError = error instanceof UsageError;
    const text = String(error?.message ?? error);
    process.stderr.write(`bundle: ${process.stderr.isTTY ? text : stripVTControlCharacters(text)}\n`);
    if (usageError) {
      process.stderr.write(`${usage}\n`);
    }
    process.exit(usageError ? 2 : 1);
  },
);
