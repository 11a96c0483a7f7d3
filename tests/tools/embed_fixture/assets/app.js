export const greeting = "héllo";
console.log(greeting.repeat(40));
