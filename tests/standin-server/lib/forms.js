'use strict';
// Request body parsing that keeps what the tests care about: field order and repeated names. Node's
// URLSearchParams would keep them too, but it silently mends malformed escapes; here a bad escape is kept
// as it arrived so a test can see exactly what the client sent.

function decodeComponent(text) {
  const spaced = text.replace(/\+/g, ' ');
  try {
    return decodeURIComponent(spaced);
  } catch {
    return spaced;
  }
}

// "a=1&b=&a=2" -> [["a","1"],["b",""],["a","2"]]; a piece without "=" is a name with an empty value.
function parseUrlEncoded(text) {
  const fields = [];
  for (const piece of text.split('&')) {
    if (piece === '') continue;
    const eq = piece.indexOf('=');
    const name = eq < 0 ? piece : piece.slice(0, eq);
    const value = eq < 0 ? '' : piece.slice(eq + 1);
    fields.push([decodeComponent(name), decodeComponent(value)]);
  }
  return fields;
}

// Reads a parameter such as boundary="x" or name=y from a header value.
function headerParam(value, param) {
  const re = new RegExp(`(?:^|;)\\s*${param}\\s*=\\s*(?:"((?:[^"\\\\]|\\\\.)*)"|([^;]*))`, 'i');
  const m = re.exec(value || '');
  if (!m) return null;
  return m[1] !== undefined ? m[1].replace(/\\(.)/g, '$1') : m[2].trim();
}

function parsePartHeaders(text) {
  const headers = [];
  for (const line of text.split('\r\n')) {
    const colon = line.indexOf(':');
    if (colon <= 0) continue;
    headers.push([line.slice(0, colon).trim(), line.slice(colon + 1).trim()]);
  }
  return headers;
}

// Splits a multipart/form-data body. Text parts become fields; parts with a filename become files.
// Returns { fields, files, error } where error names the first thing that made the body unreadable.
function parseMultipart(body, contentType) {
  const result = { fields: [], files: [], error: null };
  const boundary = headerParam(contentType, 'boundary');
  if (!boundary) {
    result.error = 'no boundary';
    return result;
  }
  const delimiter = Buffer.from(`--${boundary}`);
  let pos = body.indexOf(delimiter);
  if (pos < 0) {
    result.error = 'boundary not found';
    return result;
  }
  for (;;) {
    pos += delimiter.length;
    if (body.slice(pos, pos + 2).toString() === '--') return result; // closing delimiter
    if (body.slice(pos, pos + 2).toString() !== '\r\n') {
      result.error = 'bad delimiter line';
      return result;
    }
    pos += 2;
    const headerEnd = body.indexOf('\r\n\r\n', pos);
    if (headerEnd < 0) {
      result.error = 'part headers not ended';
      return result;
    }
    const headers = parsePartHeaders(body.slice(pos, headerEnd).toString('utf8'));
    const dataStart = headerEnd + 4;
    const next = body.indexOf(Buffer.concat([Buffer.from('\r\n'), delimiter]), dataStart);
    if (next < 0) {
      result.error = 'part not ended';
      return result;
    }
    const data = body.slice(dataStart, next);
    const disposition = (headers.find(([n]) => n.toLowerCase() === 'content-disposition') || [])[1] || '';
    const type = (headers.find(([n]) => n.toLowerCase() === 'content-type') || [])[1] || '';
    const name = headerParam(disposition, 'name') ?? '';
    const filename = headerParam(disposition, 'filename');
    if (filename !== null) {
      result.files.push({
        name,
        filename,
        contentType: type,
        size: data.length,
        base64: data.toString('base64'),
      });
    } else {
      result.fields.push([name, data.toString('utf8')]);
    }
    pos = next + 2;
  }
}

module.exports = { parseUrlEncoded, parseMultipart, headerParam };
