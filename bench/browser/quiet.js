// Waits until the machine is quiet before a measurement: the processors
// idle for at least 90 % of a quarter of a second (/proc/stat). A browser
// that has just closed still exits and leaves its profile to the disk for
// a while, and on a two-core machine that slowed the next first visit at
// a 6x slowdown by up to a second. Gives up after 30 s, saying so.
'use strict';
const fs = require('fs');

function cpuTimes() {
  const [, ...fields] = fs.readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/);
  const values = fields.map(Number);
  const idle = values[3] + (values[4] || 0); // idle and waiting for the disk
  return {idle, total: values.reduce((sum, value) => sum + value, 0)};
}

async function waitForQuietMachine({idleShare = 0.9, windowMs = 250, giveUpMs = 30000} = {}) {
  if (!fs.existsSync('/proc/stat')) return;
  const deadline = Date.now() + giveUpMs;
  let before = cpuTimes();
  for (;;) {
    await new Promise((resolve) => setTimeout(resolve, windowMs));
    const now = cpuTimes();
    const share = (now.idle - before.idle) / Math.max(1, now.total - before.total);
    if (share >= idleShare) return;
    if (Date.now() > deadline) {
      console.error(`the machine stayed busy (idle ${(share * 100).toFixed(0)} %): measuring anyway`);
      return;
    }
    before = now;
  }
}

module.exports = {waitForQuietMachine};
