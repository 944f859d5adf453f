// Serves a browser build on the loopback address until stopped:
//   node tests/web/serve.mjs build-web [--port 8080] [--quiet]
import { startStaticServer } from './lib/static_server.mjs';

const args = process.argv.slice(2);
let root = null;
let port = 8080;
let quiet = false;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--port') port = Number(args[++i]);
  else if (args[i] === '--quiet') quiet = true;
  else if (!root && !args[i].startsWith('--')) root = args[i];
  else {
    console.error('usage: node tests/web/serve.mjs FOLDER [--port N] [--quiet]');
    process.exit(2);
  }
}
if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('usage: node tests/web/serve.mjs FOLDER [--port N] [--quiet]');
  process.exit(2);
}

const server = await startStaticServer({ root, port, log: quiet ? null : (line) => console.log(line) });
console.log(`serving ${root} on ${server.url}`);
const stop = async () => {
  await server.close();
  process.exit(0);
};
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
