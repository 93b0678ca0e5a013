// A screenshot of the terminal's cells as pixels, and what a cell of it shows.

// The element's screenshot, decoded by the browser itself: its width, height and RGBA bytes.
export async function screenshotPixels(screen, selector) {
  const png = await screen.screenshot(selector);
  const { width, height, rgba } = await screen.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let text = '';
    for (let at = 0; at < data.length; at += 0x8000) {
      text += String.fromCharCode(...data.subarray(at, at + 0x8000));
    }
    return { width: image.width, height: image.height, rgba: btoa(text) };
  }, png.toString('base64'));
  return { width, height, rgba: Buffer.from(rgba, 'base64') };
}

const kLitLevel = 0x80;  // brighter: the glyph's own colour, not the edge of its smoothing
const kBlackLevel = 0x18;

// One character cell of an 80 x 25 screenshot: its pixels by fractions of the cell.
export class Cell {
  constructor(shot, row, column) {
    this.shot = shot;
    this.width = shot.width / 80;
    this.height = shot.height / 25;
    this.left = (column - 1) * this.width;
    this.top = (row - 1) * this.height;
  }

  // The pixel at fractions (0 to 1) of the cell's width and height.
  pixel(x, y) {
    const px = Math.min(this.shot.width - 1, Math.floor(this.left + x * this.width));
    const py = Math.min(this.shot.height - 1, Math.floor(this.top + y * this.height));
    const at = 4 * (py * this.shot.width + px);
    const [r, g, b] = this.shot.rgba.subarray(at, at + 3);
    return { r, g, b };
  }

  // Every pixel of the cell, with its place as fractions of the cell.
  pixels() {
    const all = [];
    const columns = Math.floor(this.width);
    const rows = Math.floor(this.height);
    for (let y = 0; y < rows; ++y) {
      for (let x = 0; x < columns; ++x) {
        all.push({ ...this.pixel((x + 0.5) / columns, (y + 0.5) / rows), x: (x + 0.5) / columns,
          y: (y + 0.5) / rows });
      }
    }
    return all;
  }

  // The device pixels down the cell at fraction x, or across it at fraction y.
  line(direction, at) {
    const count = Math.floor(direction === 'down' ? this.height : this.width);
    return Array.from({ length: count }, (_, step) => {
      const along = (step + 0.5) / count;
      return direction === 'down' ? this.pixel(at, along) : this.pixel(along, at);
    });
  }

  // The separate stretches of lit pixels down or across the cell: pixels at half the line's
  // brightest or more, since a thin line drawn between device pixels is dimmer (WebKitGTK
  // smooths the strokes of ║ to below the lit level).
  litRuns(direction, at) {
    const line = this.line(direction, at);
    const level = Math.max(kBlackLevel, Math.max(...line.map(brightness)) / 2);
    let runs = 0;
    let inRun = false;
    for (const pixel of line) {
      const lit = brightness(pixel) >= level;
      if (lit && !inRun) ++runs;
      inRun = lit;
    }
    return runs;
  }
}

export function brightness({ r, g, b }) {
  return Math.max(r, g, b);
}

export function isLit(pixel) {
  return brightness(pixel) >= kLitLevel;
}

export function isBlack(pixel) {
  return brightness(pixel) < kBlackLevel;
}

// Grey without a tint, no brighter than the console's light grey (smoothing makes it darker).
export function isNeutralGrey({ r, g, b }) {
  return Math.max(r, g, b) - Math.min(r, g, b) <= 0x10 && Math.max(r, g, b) <= 0xb8;
}
