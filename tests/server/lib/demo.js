'use strict';
// Replies for local play; filled in below.
class Demo {
  constructor(realtimeUrl) {
    this.realtimeUrl = realtimeUrl;
  }
  reply(endpoint, record) {
    return null;
  }
}
module.exports = { Demo };
