// A static file server for the browser build on the loopback address, with
// Node's own http module. It sends the .br or .gz twin of a file, with
// Content-Encoding, when the build made one and the browser accepts it, and
// counts the bytes it sends.
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

// The encodings tried in order, with the suffix of their files.
const ENCODINGS = [
  ['br', '.br'],
  ['gzip', '.gz'],
];

function accepts(header, encoding) {
  return (header || '')
    .split(',')
    .map((part) => part.trim().split(';'))
    .some(([name, ...params]) => name === encoding && !params.some((p) => p.trim() === 'q=0'));
}

async function fileOf(candidate) {
  try {
    const stat = await fs.stat(candidate);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// Starts serving `root`; resolves to { url, port, stats, close() }. stats
// holds the bytes of bodies sent and one entry per request. `mounts` serves
// other folders under a path of their own ({ '/recordings/': folder }).
export async function startStaticServer({ root, port = 0, host = '127.0.0.1', log = null, mounts = {} } = {}) {
  const folders = Object.entries(mounts).map(([prefix, folder]) => [prefix, path.resolve(folder)]);
  const stats = { bytesSent: 0, requests: [] };

  const server = createServer(async (request, response) => {
    const record = { method: request.method, path: request.url, status: 0, encoding: null, bytes: 0 };
    stats.requests.push(record);
    const finish = (status, headers, body) => {
      record.status = status;
      response.writeHead(status, headers);
      if (body && request.method !== 'HEAD') {
        record.bytes = body.length;
        stats.bytesSent += body.length;
        response.end(body);
      } else {
        response.end();
      }
      if (log) log(`${status} ${request.method} ${request.url}${record.encoding ? ` (${record.encoding})` : ''} ${record.bytes} bytes`);
    };
    const plain = (status, text) => finish(status, { 'Content-Type': 'text/plain; charset=utf-8' }, Buffer.from(text + '\n'));

    if (request.method !== 'GET' && request.method !== 'HEAD') return plain(405, 'only GET and HEAD');
    let relative;
    try {
      relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      return plain(400, 'bad path');
    }
    if (relative.includes('\0')) return plain(400, 'bad path');
    if (relative.endsWith('/')) relative += 'index.html';
    let base = path.resolve(root);
    for (const [prefix, folder] of folders) {
      if (relative.startsWith(prefix)) {
        base = folder;
        relative = relative.slice(prefix.length - 1);
        break;
      }
    }
    const file = path.resolve(base, '.' + relative);
    if (file !== base && !file.startsWith(base + path.sep)) return plain(404, 'not found');
    if (!(await fileOf(file))) return plain(404, 'not found');

    const headers = {
      'Content-Type': MIME_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    let sent = file;
    for (const [encoding, suffix] of ENCODINGS) {
      if (accepts(request.headers['accept-encoding'], encoding) && (await fileOf(file + suffix))) {
        sent = file + suffix;
        headers['Content-Encoding'] = encoding;
        record.encoding = encoding;
        break;
      }
    }
    let body;
    try {
      body = await fs.readFile(sent);
    } catch (error) {
      return plain(500, `cannot read ${relative}: ${error.message}`);
    }
    headers['Content-Length'] = String(body.length);
    finish(200, headers, body);
  });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const actualPort = server.address().port;
  return {
    url: `http://${host}:${actualPort}/`,
    port: actualPort,
    stats,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
